// The daily rewards as the bot plays the whole game headless: a win fills the star track and its marker opens the
// free wheel, whose rewards are granted; the menu opens the login reward once a day and it is taken once, again
// on the next day; the video ladder pays a step for a watched video.
#include <gtest/gtest.h>

#include <chrono>

#include "game/shell/scenes/TimeManager.h"
#include "support/Harness.h"
#include "support/WholeGame.h"

namespace {
size_t Count(const std::string& log, const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(DailyRewardsAutoplay, StarTrackWheelLoginRewardAndLadderOverTwoDays) {
    using namespace std::chrono;
    testkit::TempDir dir;
    year_month_day today{year{2026}, month{5}, day{4}};
    game::TimeManager::DeviceToday = [&today] { return today; };
    ASSERT_EQ(testkit::PlayWholeGame(dir.path, 12000), 0);
    std::string log = testkit::ReadWholeFile(dir.path + "/log.txt");
    EXPECT_NE(log.find("star track: marker 0 (3 stars) opens the free wheel"), std::string::npos) << testkit::Tail(log);
    EXPECT_NE(log.find("bot: takes the free spin on the wheel"), std::string::npos);
    EXPECT_NE(log.find("lucky wheel: slot"), std::string::npos) << "a wheel reward was won";
    EXPECT_EQ(Count(log, "] login reward: day 1 "), 1u) << "taken once on day 1";
    EXPECT_NE(log.find("video ladder: step 0 pays"), std::string::npos);

    // The next day on the same profile: day 2's reward, once.
    today = year_month_day{sys_days{today} + days{1}};
    ASSERT_EQ(testkit::PlayWholeGame(dir.path, 6000), 0);
    game::TimeManager::DeviceToday = nullptr;
    log = testkit::ReadWholeFile(dir.path + "/log.txt");
    EXPECT_EQ(Count(log, "] login reward: day 2 "), 1u) << testkit::Tail(log);
    EXPECT_EQ(Count(log, "] login reward: day 1 "), 0u) << "the log of this run holds day 2 only";
}
