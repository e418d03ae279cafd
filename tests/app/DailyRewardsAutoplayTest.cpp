// The daily rewards as the bot plays the whole game headless: a win fills the star track and its marker opens the
// free wheel, whose rewards are granted; the video ladder pays a step for a watched video; the login reward waits
// for the menu fight tutorial and is taken once.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/WholeGame.h"

TEST(DailyRewardsAutoplay, StarTrackWheelAndLadder) {
    testkit::TempDir dir;
    ASSERT_EQ(testkit::PlayWholeGame(dir.path, 30000), 0);
    const std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
    EXPECT_NE(log.find("star track: marker 0 (3 stars) opens the free wheel"), std::string::npos) << testkit::Tail(log);
    EXPECT_NE(log.find("bot: takes the free spin on the wheel"), std::string::npos);
    EXPECT_NE(log.find("lucky wheel: slot"), std::string::npos) << "a wheel reward was won";
    EXPECT_NE(log.find("video ladder: step 0 pays"), std::string::npos);
    // The login reward opens once the menu fight tutorial is done, and the bot takes it once.
    const auto tutorial = log.find("menu fight tutorial: the campaign hint shows; done");
    const auto login = log.find("] login reward: day 1");
    ASSERT_NE(tutorial, std::string::npos);
    ASSERT_NE(login, std::string::npos);
    EXPECT_LT(tutorial, login) << "not before the menu fight tutorial";
    EXPECT_EQ(log.find("] login reward: day", login + 1), std::string::npos) << "taken once";
}
