// Campaign progress: the map of a level number, star records with their achievements, unlock keys, the
// first-start flag and the try fight's opponent draw.
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "game/fight/levels/LevelData.h"
#include "game/shell/saved/AchievementData.h"
#include "support/GameHarness.h"

using namespace game;

// Checks the campaign's saved progress through its static accessors, and some of the raw
// preference keys behind them. The level arithmetic needs no store; the other two tests build a
// GameHarness before they touch saved values. Within those two the calls build on one another, so
// the order of the lines is part of the test.
TEST(LevelStore, MapOfALevelNumber) {
    // A map holds 15 levels: 16 becomes level 1 of map2, and 76 = 5 x 15 + 1 opens map6. Level 0
    // stays on map1 as level 0, and numbers past 105 = 7 x 15 are held at map7's last level.
    struct Case {
        int level;
        const char* map;
        int iMap, inMap;
    } cases[] = {{0, "map1", 1, 0},    {1, "map1", 1, 1},    {15, "map1", 1, 15}, {16, "map2", 2, 1},
                 {30, "map2", 2, 15},  {75, "map5", 5, 15},  {76, "map6", 6, 1},  {91, "map7", 7, 1},
                 {105, "map7", 7, 15}, {106, "map7", 7, 15}, {120, "map7", 7, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto m = MapOfLevel::Of(c.level);
        EXPECT_EQ(m.idMap, c.map);
        EXPECT_EQ(m.iMap, c.iMap);
        EXPECT_EQ(m.levelInMap, c.inMap);
    }
}

TEST(LevelStore, StarsNeverDropAndFeedTheAchievements) {
    testkit::GameHarness h;
    auto perfection = [] { return AchievementData::GetCurrentValue(AchievementType::Perfection, "21"); };
    LevelData::SetStarLevel("map2", MODE::Normal, 20, 3);
    EXPECT_EQ(perfection(), 3);
    LevelData::SetStarLevel("map2", MODE::Normal, 20, 2);
    EXPECT_EQ(LevelData::GetStarLevel("map2", MODE::Normal, 20), 3);
    EXPECT_EQ(perfection(), 3);
    LevelData::SetStarLevel("map2", MODE::Normal, 21, 1);
    // A better result adds only its gain: level 21 brings 3 in all, not 1 + 3, so the total is 6
    // and not 7.
    LevelData::SetStarLevel("map2", MODE::Normal, 21, 3);
    EXPECT_EQ(perfection(), 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("StarLevel_21_map2_Normal", 0), 3);

    auto newPlayer = [] { return AchievementData::GetCurrentValue(AchievementType::NewPlayer, ""); };
    LevelData::SetStarLevel("map2", MODE::Normal, 30, 1);
    EXPECT_EQ(newPlayer(), 2);
    LevelData::SetStarLevel("map7", MODE::Normal, 105, 3);
    EXPECT_EQ(newPlayer(), 2);
    // The value follows the latest level, not the highest: 15 takes it from 2 back to 1.
    LevelData::SetStarLevel("map1", MODE::Normal, 15, 1);
    EXPECT_EQ(newPlayer(), 1);
    LevelData::SetStarLevel("map2", MODE::Normal, 30, 0);
    EXPECT_EQ(newPlayer(), 1);
    EXPECT_EQ(LevelData::PerfectionIndex("map3", MODE::Normal), 31);
    EXPECT_EQ(LevelData::PerfectionIndex("arena", MODE::Normal), 0);
}

TEST(LevelStore, UnlockModeRewardAndFirstStartKeys) {
    testkit::GameHarness h;
    EXPECT_EQ(LevelData::LevelPlay(), 0);
    EXPECT_TRUE(LevelData::LevelStart());
    EXPECT_FALSE(LevelData::LevelStart());

    engine::PlayerPrefs::SetInt("MaxLevelUnlock_map4_Hard", 5);
    // The stored 5 alone does not unlock the mode; reading the maximum does, so these three checks
    // cannot change places.
    EXPECT_FALSE(LevelData::GetModeUnlocked("map4", MODE::Hard));
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map4", MODE::Hard), 5);
    EXPECT_TRUE(LevelData::GetModeUnlocked("map4", MODE::Hard));
    LevelData::SetMaxLevelUnlock("map4", MODE::Hard, 3);
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map4", MODE::Hard), 5);
    LevelData::SetMaxLevelUnlock("map4", MODE::Hard, 6);
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map4", MODE::Hard), 6);

    EXPECT_EQ(LevelData::GetCurrentMode("map2"), "Normal");
    LevelData::SetCurrentMode("map2", MODE::Nightmare);
    EXPECT_EQ(LevelData::GetCurrentMode("map2"), "Nightmare");
    EXPECT_TRUE(LevelData::GetModeUnlocked("map2", MODE::Nightmare));

    // True means the reward is still to be taken, the reverse of the stored flag.
    EXPECT_TRUE(LevelData::GetLevelReward("map1_5"));
    LevelData::SetLevelReward("map1_5");
    EXPECT_FALSE(LevelData::GetLevelReward("map1_5"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GetLevelReward_map1_5", 0), 1);

    auto t = LevelData::TryLevel();
    EXPECT_EQ(t.IDMap, "map1");
    EXPECT_EQ(t.Level, 3);
    EXPECT_EQ(t.Mode, MODE::Normal);
    for (int i = 0; i < 300; ++i) {
        int n = TryLevelData::RandomCharID(7);
        // If a uniform draw over 1 to 15 could return 7, all 300 draws would miss it about once in
        // a billion runs.
        ASSERT_NE(n, 7);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 15);
    }
}
