// The whole game with the bot, killed (SIGKILL) at random moments and restarted on its profile: after each kill the
// profile holds what the log said was saved (the wallet's last coins and gems, the heroes bought), and no level's
// win is paid twice across the restarts.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "support/BuildPaths.h"
#include "support/GameHarness.h"
#include "support/WholeGame.h"

extern char** environ;

namespace {
struct Wallet {
    int coins = 0, gems = 0;
};

/// The last "wallet: ... coins, N saved" and gems lines of `log`, starting from `wallet`.
Wallet LastSaved(const std::string& log, Wallet wallet) {
    static const std::regex line(R"(wallet: [+-]\d+ (coins|gems), (\d+) saved)");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        ((*it)[1] == "coins" ? wallet.coins : wallet.gems) = std::stoi((*it)[2]);
    return wallet;
}
}  // namespace

TEST(KillRestart, AKilledGameLosesNothingItLoggedAsSavedAndPaysNoLevelTwice) {
    if (testkit::GameBinary().empty()) GTEST_SKIP() << "a build without the game program";
    testkit::TempDir dir;
    std::mt19937 random(7);
    Wallet logged;
    std::map<int, int> wins;  // level -> times its win was paid
    std::vector<std::string> heroes;  // bought, as the log names them
    // Five runs, and more (up to ten) until the bot has bought a hero, however slowly this build plays.
    for (int run = 0; run < 10 && (run < 5 || heroes.empty()); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::vector<std::string> args{testkit::GameBinary(), "--headless", "--autoplay", "--frames", "2000000000",
                                      "--data-dir", dir.path};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Each run's log on its own: the last run's is set aside before this one starts.
        std::error_code ec;
        std::filesystem::rename(dir.path + "/log.txt", dir.path + "/run" + std::to_string(run) + ".txt", ec);
        pid_t child = -1;
        ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Killed at a random moment once this run has won a level (however fast the machine plays).
        const auto start = std::chrono::steady_clock::now();
        while (testkit::ReadWholeFile(dir.path + "/log.txt").find(" win stars ") == std::string::npos &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(120))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
        logged = LastSaved(log, logged);
        static const std::regex win(R"(level (\d+) win stars)");
        for (std::sregex_iterator it(log.begin(), log.end(), win), end; it != end; ++it) ++wins[std::stoi((*it)[1])];
        static const std::regex bought(R"(hero (C\d+) bought for)");
        for (std::sregex_iterator it(log.begin(), log.end(), bought), end; it != end; ++it) heroes.push_back((*it)[1]);

        engine::WorldConfig cfg;
        cfg.dataDir = dir.path;
        testkit::GameHarness saved(cfg);
        std::printf("run %d: coins %d gems %d wins %zu\n", run, logged.coins, logged.gems, wins.size());
        EXPECT_EQ(game::TaskUtil::GetInt("COIN", 0), logged.coins) << testkit::Tail(log, 3000);
        EXPECT_EQ(game::TaskUtil::GetInt("GEM", 0), logged.gems) << testkit::Tail(log, 3000);
        for (const auto& hero : heroes) EXPECT_TRUE(game::CharacterData::GetCharacterUnlock(hero)) << hero;
    }
    EXPECT_GE(wins.size(), 2u) << "the runs got somewhere";
    EXPECT_FALSE(heroes.empty()) << "the bot bought a hero on the way";
    for (auto [level, times] : wins) EXPECT_EQ(times, 1) << "level " << level << " was paid " << times << " times";
}
