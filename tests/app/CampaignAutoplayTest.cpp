// The whole game, headless, with the bot on a fresh profile: it plays the first launch's fight and goes on level
// after level through the result screens, and the log records each result.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/WholeGame.h"

TEST(CampaignAutoplay, AFreshProfileWinsTheFirstTwoLevels) {
    testkit::TempDir dir;
    EXPECT_EQ(testkit::PlayWholeGame(dir.path, 40000), 0);  // the tutorial fight, then two levels
    const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
    ASSERT_FALSE(log.empty()) << "no log in " << dir.path;
    const auto win1 = log.find("level 1 win stars");
    const auto win2 = log.find("level 2 win stars");
    ASSERT_NE(win1, std::string::npos) << testkit::Tail(log, 4000);
    ASSERT_NE(win2, std::string::npos) << testkit::Tail(log, 4000);
    EXPECT_LT(win1, win2);
    EXPECT_NE(log.find("finish: the win is posted"), std::string::npos);  // the finish on the last enemy
    // The bot finishes the last enemy with the hero's skill through the last-hit button.
    EXPECT_NE(log.find("bot: presses the last-hit button"), std::string::npos);
    EXPECT_NE(log.find("finish: the last hit launches the hero's skill"), std::string::npos);
    EXPECT_NE(log.find("bot: presses SWING"), std::string::npos);  // the HUD's swing button in play
    // The second level is started from the map screen's pre-fight popup, after a look at the next map.
    const auto fromMap = log.find("map: the fight of level 1-2 at Normal starts");
    EXPECT_NE(fromMap, std::string::npos) << testkit::Tail(log, 4000);
    EXPECT_LT(log.find("map: pages to map2"), fromMap);
    EXPECT_LT(fromMap, win2);
}
