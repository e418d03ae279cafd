// The whole game, headless, with the bot and a game server on loopback: on the first win the bot takes the
// double-coin video, and on the menu the doubled login reward. Watched to the end the video pays double and is
// counted; skipped it pays nothing more, and the login reward is then taken singly. Each run is
// checked in the profile's events file, in the server's ad log table, and in the log's reward lines.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/GameServer.h"
#include "support/Harness.h"
#include "support/WholeGame.h"

namespace {

struct PlayedRun {
    std::string log;
    std::vector<nlohmann::json> events;
    /// The server's ad logs: each shown ad's "cs_ad_log" body and the status its "cs_update_ad_log" gave.
    std::vector<std::pair<nlohmann::json, std::string>> ads;
};

PlayedRun Play(const std::string& outcome) {
    testkit::TempDir game, serverDir;
    server::ServerConfig config;
    config.port = 0;
    config.dataDir = serverDir.path;
    auto srv = std::make_unique<server::GameServer>(config);
    EXPECT_TRUE(srv->Start());
    nlohmann::json settings = {
        {"server", {{"address", "ws://127.0.0.1:" + std::to_string(srv->Port())}}},
        {"ads", {{"outcome", outcome}, {"countdown", 2.0}, {"loadDelay", 0.5}, {"fillRate", 1.0}}},
    };
    std::ofstream(game.path + "/settings.json") << settings.dump();

    EXPECT_EQ(testkit::PlayWholeGame(game.path, 30000), 0);  // the tutorial fight, then level 1
    srv->Stop();
    srv.reset();

    PlayedRun run;
    run.log = testkit::ReadWholeFile(game.path + "/log.txt");
    std::istringstream lines(testkit::ReadWholeFile(game.path + "/events.jsonl"));
    for (std::string line; std::getline(lines, line);) run.events.push_back(nlohmann::json::parse(line, nullptr, false));

    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((serverDir.path + "/server.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT event, body FROM logs ORDER BY id", -1, &st, nullptr), SQLITE_OK);
    std::map<std::string, std::string> status;
    std::vector<nlohmann::json> shown;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const std::string event = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        auto body = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), nullptr, false);
        if (event == "cs_ad_log") shown.push_back(body);
        if (event == "cs_update_ad_log") status[body.value("sessionId", "")] = body.value("status", "");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    for (auto& ad : shown) run.ads.emplace_back(ad, status[ad.value("sessionId", "")]);
    return run;
}

std::vector<std::string> Names(const PlayedRun& run, const std::string& service) {
    std::vector<std::string> out;
    for (const auto& e : run.events)
        if (e.value("service", "") == service) out.push_back(e.value("name", ""));
    return out;
}

int Count(const std::vector<std::string>& names, const std::string& name) { return int(std::count(names.begin(), names.end(), name)); }

}  // namespace

TEST(AdVideoRun, WatchedAndSkippedDoubleCoinVideos) {
    struct Case {
        const char* outcome;
        bool paid;
        const char* status;
    } cases[] = {{"watched", true, "Success"}, {"skipped", false, "Fail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        PlayedRun run = Play(c.outcome);
        const std::string tail = testkit::Tail(run.log, 3000);
        ASSERT_NE(run.log.find("level 1 win stars"), std::string::npos) << tail;
        EXPECT_EQ(run.log.find("win: double coins paid") != std::string::npos, c.paid) << tail;
        EXPECT_EQ(run.log.find("win: double coins not paid") != std::string::npos, !c.paid) << tail;

        const auto analytics = Names(run, "analytics");
        const auto attribution = Names(run, "attribution");
        EXPECT_EQ(Count(analytics, "Click_Video_DoubleCoin") > 0, c.paid);
        EXPECT_EQ(Count(analytics, "CompleteTutorial_Start"), 1) << "the first launch's fight completes the tutorial once";
        EXPECT_GE(Count(attribution, "af_ad_opened_video"), 1);
        EXPECT_EQ(Count(attribution, "af_ad_complete_video") > 0, c.paid);
        EXPECT_GE(Count(attribution, "af_ad_complete_fullscreen"), 1) << "the interstitial after Next";

        const nlohmann::json* video = nullptr;
        for (const auto& [body, status] : run.ads)
            // The win's double-coin video (the menu's screens may have shown one of their own before it).
            if (body.value("type", "") == "RewardedVideo" && body.value("adWhere", "") == "x2_coin_end" && !video) {
                video = &body;
                EXPECT_EQ(status, c.status);
            }
        ASSERT_TRUE(video) << "the server has the video's ad log";
        EXPECT_EQ(video->value("adWhere", ""), "x2_coin_end");
        EXPECT_EQ(video->value("adName", ""), "LocalAds");
        EXPECT_GE(video->value("level", 0), 1);
        bool interstitial = false;
        for (const auto& [body, status] : run.ads)
            if (body.value("type", "") == "Interstitial") {
                interstitial = true;
                // After a win the bot goes on to the next level, or to the menu once it can buy a hero; after a
                // lost level it plays it again.
                const std::string where = body.value("adWhere", "");
                EXPECT_TRUE(where == "win_next" || where == "win_tomenu" || where == "lose_replay") << where;
                EXPECT_EQ(status, "Success");
            }
        EXPECT_TRUE(interstitial);

        // The menu's login reward: the bot asks for it doubled; skipped, it still takes it singly.
        ASSERT_NE(run.log.find("bot: takes the login reward of day 1 doubled"), std::string::npos) << tail;
        EXPECT_NE(run.log.find("login reward: day 1 (week day 1)"), std::string::npos) << tail;
        EXPECT_EQ(run.log.find("bot: takes the login reward of day 1 singly") != std::string::npos, !c.paid) << tail;
    }
}
