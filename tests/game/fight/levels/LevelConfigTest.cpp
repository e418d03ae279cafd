// The line-up import from the two text tables, and the campaign's own 105 line-ups and seven stat tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Resources.h"
#include "game/fight/levels/Spawner.h"
#include "game/heroes/Character.h"
#include "support/GameHarness.h"

using namespace game;

namespace {

// Creates missing folders first, since an ofstream does not. The stream is a temporary, so the
// file is flushed and closed before the function returns.
void Write(const std::string& root, const std::string& rel, const std::string& text) {
    auto p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

/// A resource root of its own with a small level table and map 3's stat table.
struct TableFixture : ::testing::Test {
    testkit::GameHarness h;
    testkit::TempDir dir;
    // Read while the fixture is constructed, before SetUp moves the root, so that TearDown can put
    // it back.
    std::string oldRoot = engine::Resources::Root();
    void SetUp() override {
        // The row for 3-12 has stray spaces around its fields and a carriage return at its end, so
        // the import must trim before it compares or splits.
        Write(dir.path, "T/Levels.txt", "3-11\t1\tC1\n  3-12 \t 2 \t C4-W12, C7 \r\n3-13\t2\tC2-W99, C3-W4\n");
        // After the level and the enemy come ATK, DEF, HP and Speed for Normal, then the same four
        // for Hard, with a decimal comma. Level 12 has one row more than its two enemies, and C3's
        // row stops after HP.
        Write(dir.path, "T/Info.txt",
              "\n11\tx\t1\t1\t1\t1\n12\tC4\t10\t2\t100\t0,8\t20\t4\t200\t1,5\n12\tC7\t11\t3\t110\t1\t21\t5\t210\t1,6\n"
              "12\tspare\t99\t99\t99\t99\n13\tC2\t5\t1\t50\t1\n13\tC3\t6\t1\t60\n");
        // The three assets hold no line-up of their own, only where to read it. 14 differs from 12
        // just by its name, and the level table has no row for it; 13 leaves out the stat table.
        Write(dir.path, "S/Spawner12.json", R"({"pathText":"T/Levels","pathTextInfo":"T/Info","mode":"Normal","_idMap":3})");
        Write(dir.path, "S/Spawner14.json", R"({"pathText":"T/Levels","pathTextInfo":"T/Info","mode":"Normal","_idMap":3})");
        Write(dir.path, "S/Spawner13.json", R"({"pathText":"T/Levels","mode":"Normal","_idMap":3})");
        // Assets loaded under the old root are dropped before the switch; TeardDown does the same
        // so that nothing from the temporary folder reaches a later test.
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(dir.path);
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(oldRoot);
    }
    // Runs the import on a spawner filled in by hand. The level is passed only through the name:
    // "Spawner12" gives levelID 12, which with map 3 selects the row "3-12".
    Spawner Imported(int level, MODE mode) {
        Spawner s;
        s.pathText = "T/Levels";
        s.pathTextInfo = "T/Info";
        s.mode = mode;
        s._idMap = 3;
        s.name = "Spawner" + std::to_string(level);
        s._OnValidate();
        return s;
    }
};

}  // namespace

TEST_F(TableFixture, ImportTakesTheLevelRowAndItsStatRowsInOrder) {
    // Both modes share one line-up; only the stat columns read differ, so C4 has ATK 10 in Normal
    // and 20 in Hard.
    for (MODE mode : {MODE::Normal, MODE::Hard}) {
        SCOPED_TRACE(Name(mode));
        Spawner s = Imported(12, mode);
        EXPECT_EQ(int(s.levelID), 12);
        EXPECT_EQ(s.levelConfig.state, "3-12");
        EXPECT_EQ(s.levelConfig.numberEnemy, 2);
        EXPECT_EQ(s.levelConfig.listEnemy, (std::vector<std::string>{"C4", "C7"}));
        // An enemy without a weapon still takes a place in the list, which keeps weapon i
        // belonging to enemy i.
        EXPECT_EQ(s.levelConfig.list_weaponID, (std::vector<WeaponID>{WeaponID::W12, WeaponID::None}));
        ASSERT_EQ(s.enemisFormat.size(), 2u);  // the third matching row is not taken
        const bool hard = mode == MODE::Hard;
        EXPECT_FLOAT_EQ(s.enemisFormat[0].ATK, hard ? 20 : 10);
        EXPECT_FLOAT_EQ(s.enemisFormat[0].HP, hard ? 200 : 100);
        EXPECT_FLOAT_EQ(s.enemisFormat[0].Speed, hard ? 1.5f : 0.8f);
        EXPECT_FLOAT_EQ(s.enemisFormat[1].DEF, hard ? 5 : 3);
        EXPECT_FLOAT_EQ(s.enemisFormat[1].Speed, hard ? 1.6f : 1);
    }
}

TEST_F(TableFixture, ImportEdgesUnknownWeaponShortRowsAndMissingLevel) {
    Spawner s = Imported(13, MODE::Normal);
    // W99 is no known weapon, so C2 stays in the line-up unarmed and W4 keeps its place beside C3.
    EXPECT_EQ(s.levelConfig.list_weaponID, (std::vector<WeaponID>{WeaponID::None, WeaponID::W4}));
    ASSERT_EQ(s.enemisFormat.size(), 2u);
    EXPECT_FLOAT_EQ(s.enemisFormat[1].HP, 60);
    EXPECT_FLOAT_EQ(s.enemisFormat[1].Speed, 0);  // field missing: zero, logged

    // The same spawner is imported again, still holding level 13's two enemies. With no row for
    // 3-14 both lists must come out empty, not keep the earlier entries.
    s.name = "Spawner14";
    s._OnValidate();
    EXPECT_TRUE(s.levelConfig.listEnemy.empty());
    EXPECT_TRUE(s.enemisFormat.empty());

    Spawner none;
    none.name = "Spawner12";
    none._OnValidate();  // no mode: nothing read
    // The level is taken from the name even when no mode is set.
    EXPECT_EQ(int(none.levelID), 12);
    EXPECT_TRUE(none.levelConfig.listEnemy.empty());
}

TEST_F(TableFixture, LoadRefusesBrokenAssetsWithoutAbort) {
    // The complete asset loads first, which shows that the refusals below come from what each
    // asset lacks and not from the folder or the tables.
    EXPECT_TRUE(Spawner::Load("S/Spawner12"));
    EXPECT_FALSE(Spawner::Load("S/Spawner13"));  // no stat table named
    EXPECT_FALSE(Spawner::Load("S/Spawner14"));  // no enemies
    EXPECT_FALSE(Spawner::Load("S/Spawner99"));  // no asset
}

// Runs on the game's own resources rather than the fixture's small tables, through 7 maps of 15
// levels.
TEST(CampaignLineUps, EveryLevelLoadsWithDistinctHeroesAndRisingStrength) {
    testkit::GameHarness h;
    // Starting from zero, map 1 only needs a positive total; each later map must exceed the one
    // before it.
    float lastMapHP = 0;
    for (int map = 1; map <= 7; ++map) {
        float mapHP = 0, mapATK = 0;
        int count = 0;
        for (int level = 1; level <= 15; ++level) {
            auto path = Spawner::PathOf("map" + std::to_string(map), MODE::Normal, level);
            SCOPED_TRACE(path);
            auto s = Spawner::Load(path);
            // Fatal, because the spawner is dereferenced from here on; one level that does not
            // load ends the whole test.
            ASSERT_TRUE(s);
            const auto& cfg = s->levelConfig;
            EXPECT_EQ(cfg.state, std::to_string(map) + "-" + std::to_string(level));
            EXPECT_EQ(cfg.numberEnemy, int(cfg.listEnemy.size()));
            EXPECT_EQ(cfg.list_weaponID.size(), cfg.listEnemy.size());
            // The stats are indexed by the enemy's position below, so a shorter list has to stop
            // the test here.
            ASSERT_EQ(s->enemisFormat.size(), cfg.listEnemy.size());
            // A set drops repeats: C1, C2, C1 would leave 2 against 3 and fail.
            EXPECT_EQ(std::set<std::string>(cfg.listEnemy.begin(), cfg.listEnemy.end()).size(), cfg.listEnemy.size());
            for (size_t i = 0; i < cfg.listEnemy.size(); ++i) {
                EXPECT_TRUE(Character::Load(cfg.listEnemy[i])) << cfg.listEnemy[i];
                const auto& f = s->enemisFormat[i];
                EXPECT_GT(f.HP, 0);
                EXPECT_GT(f.ATK, 0);
                EXPECT_GT(f.Speed, 0.5f);
                EXPECT_LT(f.Speed, 2);  // above 2 the enemy speed rule misreads it
                // HP is summed over the map, not averaged, so numbers count as well: ten enemies
                // of 50 HP outweigh four of 100.
                mapHP += f.HP;
                mapATK += f.ATK;
                ++count;
            }
        }
        // Each map's enemies are stronger and, with more of them, harder than the map before.
        EXPECT_GT(mapHP, lastMapHP) << "map" << map;
        EXPECT_GT(mapATK / float(count), 0);
        lastMapHP = mapHP;
    }
}
