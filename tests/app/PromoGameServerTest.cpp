// The whole game, headless with the bot, against our own game server started here on a loopback port: the one
// setting "server.address" points both the session and the menu's cross-promotion at it. The first menu visit
// downloads the shipped list and clips into the cache and shows a promo the bot watches and closes; the later visits
// of the same long-lived game fetch the list again but no clip, and the play goes on through the levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/GameServer.h"
#include "support/Harness.h"
#include "support/LoopbackGameServer.h"
#include "support/WholeGame.h"

namespace {
namespace fs = std::filesystem;

using testkit::Count;
}  // namespace

TEST(PromoGameServer, TheMenuPlaysOurServersPromotionAndLaterVisitsFetchNoClipAgain) {
    testkit::TempDir game;
    testkit::LoopbackGameServer server;
    const std::string self = "127.0.0.1:" + std::to_string(server.Port());
    std::ofstream(game.path + "/settings.json") << nlohmann::json{{"server", {{"address", "ws://" + self}}}}.dump();

    // Enough frames for at least two menu visits however the machine is loaded (a busy one has made one in 20000).
    EXPECT_EQ(testkit::PlayWholeGame(game.path, 40000), 0);
    const std::string log = testkit::ReadWholeFile(game.path + "/log.txt");
    ASSERT_FALSE(log.empty());

    // One download pass per menu visit; only the first fetches clips, each once.
    const size_t success = log.find("Downloaded All Video Success");
    ASSERT_NE(success, std::string::npos) << testkit::Tail(log);
    EXPECT_EQ(Count(log, "Start Download File Config:http://" + self + "/promo-config/com.ragdollarena.game.cnf"),
              Count(log, "Have not new video") + 1);
    EXPECT_GE(Count(log, "Have not new video"), 1) << testkit::Tail(log);
    EXPECT_GT(log.find("Have not new video"), success);
    EXPECT_EQ(Count(log, "Video Start Downloading: http://" + self + "/promo-videos/"), 4);
    EXPECT_EQ(Count(log, "Download Cross Promotion File Config Failed"), 0);

    // The cache holds the shipped clips byte for byte, listed with their games.
    const fs::path cache = fs::path(game.path) / "cache" / "QuorvelAds";
    const fs::path shipped = fs::path(server::ServerConfig::DefaultPromoDir()) / "promo-videos";
    auto bytes = [](const fs::path& p) { return testkit::ReadWholeFile(p.string()); };
    std::ifstream listed(cache / "com.ragdollarena.game.cnf");
    auto cached = nlohmann::json::parse(listed, nullptr, false);
    ASSERT_TRUE(cached.is_object() && cached["Videos"].size() == 3) << cached.dump();
    int showsUsed = 0;
    const std::map<std::string, int> configured{{"Tank Tumble", 3}, {"Sumo Wobble", 5}, {"Rope Rescue", 2}};
    for (const auto& entry : cached["Videos"]) {
        const std::string name = entry["Name"];
        SCOPED_TRACE(name);
        ASSERT_TRUE(configured.count(name));
        showsUsed += configured.at(name) - entry["MaxNumberToShow"].get<int>();
        const std::string fixed = entry["VideoFixedCache"];
        ASSERT_TRUE(fs::is_regular_file(fixed)) << fixed;
        EXPECT_EQ(fs::path(fixed).parent_path(), cache / "Fixed");
        std::string clip = name;
        for (auto& c : clip) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(bytes(fixed), bytes(shipped / (clip + "-fixed.mp4")));
    }

    // Promos were shown (each used up a show) and the bot closed each with its corner button.
    const int closed = Count(log, "bot: closes the promotion of ");
    EXPECT_GE(closed, 2) << testkit::Tail(log);
    EXPECT_GE(showsUsed, closed);
    EXPECT_EQ(Count(log, "bot: the promotion did not close"), 0);
    // And the campaign went on past them.
    EXPECT_NE(log.find("level 3 win stars"), std::string::npos) << testkit::Tail(log);
}
