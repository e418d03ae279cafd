// The first launch's tutorial fight killed (SIGKILL) once the hero has reached the marker, before the fight starts:
// the tutorial is not saved as done, and the next launch on the same profile plays it again from its first panel.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "engine/store/PlayerPrefs.h"
#include "game/shell/saved/TutorialData.h"
#include "support/BuildPaths.h"
#include "support/GameHarness.h"
#include "support/WholeGame.h"

extern char** environ;

TEST(TutorialKill, AKillAfterTheMarkerRepeatsTheWholeTutorialOnTheNextLaunch) {
    if (testkit::GameBinary().empty()) GTEST_SKIP() << "a build without the game program";
    // The kill has to land in the few seconds of game time between the marker and the fight; a fast machine may
    // get past them before the kill: then a fresh profile tries again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        testkit::TempDir dir;
        std::vector<std::string> args{testkit::GameBinary(), "--headless", "--autoplay", "--frames", "2000000000",
                                      "--data-dir", dir.path};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        const auto start = std::chrono::steady_clock::now();
        while (testkit::ReadWholeFile(dir.path + "/log.txt").find("first-fight tutorial: the marker is reached") ==
                   std::string::npos &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
        ASSERT_NE(log.find("first-fight tutorial: the marker is reached"), std::string::npos) << testkit::Tail(log);
        if (log.find("first-fight tutorial done") != std::string::npos) continue;  // too late: once more
        {
            engine::WorldConfig cfg;
            cfg.dataDir = dir.path;
            testkit::GameHarness saved(cfg);
            EXPECT_TRUE(game::TutorialData::bStartTutorial());
            EXPECT_FALSE(engine::PlayerPrefs::HasKey("CompleteTutorial_Start"));
        }
        // The restart: the first fight again, played through from its first panel.
        ASSERT_EQ(testkit::PlayWholeGame(dir.path, 3000), 0);
        const std::string second = testkit::ReadWholeFile(dir.path + "/log.txt");  // the killed run's is log.1.txt now
        EXPECT_EQ(testkit::ReadWholeFile(dir.path + "/log.1.txt"), log);
        EXPECT_NE(second.find("first launch: the first fight opens"), std::string::npos) << testkit::Tail(second);
        EXPECT_NE(second.find("first-fight tutorial: the marker is reached"), std::string::npos) << testkit::Tail(second);
        EXPECT_NE(second.find("first-fight tutorial done"), std::string::npos) << testkit::Tail(second);
        return;
    }
    GTEST_SKIP() << "every kill landed after the tutorial fight had started";
}
