// The daily rewards as the bot plays the whole game headless: a win fills the star track and its marker opens the
// free wheel, whose rewards are granted; the video ladder pays a step for a watched video; the login reward waits
// for the menu fight tutorial (tests/game/screens/login/ play it once that is done).
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/WholeGame.h"

TEST(DailyRewardsAutoplay, StarTrackWheelAndLadder) {
    testkit::TempDir dir;
    ASSERT_EQ(testkit::PlayWholeGame(dir.path, 12000), 0);
    const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
    EXPECT_NE(log.find("star track: marker 0 (3 stars) opens the free wheel"), std::string::npos) << testkit::Tail(log);
    EXPECT_NE(log.find("bot: takes the free spin on the wheel"), std::string::npos);
    EXPECT_NE(log.find("lucky wheel: slot"), std::string::npos) << "a wheel reward was won";
    EXPECT_NE(log.find("video ladder: step 0 pays"), std::string::npos);
    EXPECT_EQ(log.find("] login reward: day"), std::string::npos) << "not before the menu fight tutorial";
}
