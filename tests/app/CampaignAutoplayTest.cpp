// The whole game, headless, with the bot on a fresh profile: it plays the first launch's fight and goes on level
// after level through the result screens, and the log records each result.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/platform/App.h"
#include "game/fighters/control/AutoPlay.h"
#include "support/Harness.h"

TEST(CampaignAutoplay, AFreshProfileWinsTheFirstTwoLevels) {
    testkit::TempDir dir;
    engine::AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = 40000;  // the tutorial fight, then two levels
    o.seed = 1;
    o.dataDir = dir.path;
    game::AutoPlay::bEnabled = true;
    const int code = engine::App::Run(o, game::SetupGame, game::FirstSceneName());
    game::AutoPlay::bEnabled = false;
    EXPECT_EQ(code, 0);
    std::ifstream in(dir.path + "/log.txt");
    ASSERT_TRUE(in) << "no log in " << dir.path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const auto win1 = log.find("level 1 win stars");
    const auto win2 = log.find("level 2 win stars");
    ASSERT_NE(win1, std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    ASSERT_NE(win2, std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_LT(win1, win2);
    EXPECT_NE(log.find("finish: the win is posted"), std::string::npos);  // the finish on the last enemy
}
