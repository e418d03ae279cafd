// Hero records on small fixtures: the level-row format, stats at saved levels, clamping, loading paths,
// the enemy female flags and the stat bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "game/heroes/Character.h"
#include "game/heroes/CharacterSex.h"
#include "game/heroes/CharacterStat.h"
#include "game/shell/saved/CharacterData.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
/// An assets folder holding a few hero files; rows of "C3" read 100 + r, 200 + r, 300 + r and r,5 on text row r.
struct HeroFixture {
    testkit::TempDir assets;
    std::unique_ptr<testkit::GameHarness> h;

    HeroFixture() {
        std::filesystem::create_directories(assets.path + "/CharacterConfig");
        std::filesystem::create_directories(assets.path + "/EnemyInMap");
        std::string rows;
        for (int r = 1; r <= 16; ++r) {
            rows += std::to_string(r - 1) + "\t" + std::to_string(100 + r) + "\t" + std::to_string(200 + r) + "\t" +
                    std::to_string(300 + r) + "\t" + std::to_string(r) + ",5";
            if (r < 16) rows += "\r\n";  // written on Windows, last row without a line end
        }
        Write("CharacterConfig/C3.txt", rows);
        Write("CharacterConfig/C3.json",
              R"({"characterID": "C3", "weaponID": 3, "bMale": false, "TypeUnlock": "Gem", "ValueToUnlock": 80,
                  "star": 2.5, "type_Char": "Wizard", "subPow": "Axe"})");
        // No hero id in the record: the path names it.
        Write("CharacterConfig/C5.json", R"({"bMale": true})");
        Write("CharacterConfig/C5.txt", "0\t10\t1\t50\t1,2\n1\t12\t1\t55\t1,25\n");
        // A broken third row: the first two stay, the rest is dropped.
        Write("CharacterConfig/C6.json", R"({"characterID": "C6"})");
        Write("CharacterConfig/C6.txt", "0\t10\t1\t50\t1,2\n1\t12\t1\t55\t1,25\n2\t14\tx\t60\t1,3\n3\t16\t2\t65\t1,35");
        Write("CharacterConfig/UnlockConfig.txt", "C3\tGem\t80\t0\nC5\tNone\t0\t0");
        bool flags[15] = {};
        flags[3] = true;
        nlohmann::json sex = {{"bCharacterSex", std::vector<bool>(flags, flags + 15)}};
        Write("EnemyInMap/CharacterSex.json", sex.dump());
        engine::WorldConfig cfg;
        cfg.assetsDir = assets.path;
        h = std::make_unique<testkit::GameHarness>(cfg);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(assets.path + "/" + rel, std::ios::binary) << text;
    }
};
}  // namespace

TEST(HeroRecord, StatsAtSavedLevelsReadTheirOwnRows) {
    HeroFixture f;
    CharacterData::UpgradeCharacterLevel(CharacterID::C3, UPGRADE_TYPE::ATK, 3);
    CharacterData::UpgradeCharacterLevel(CharacterID::C3, UPGRADE_TYPE::HP, 7);
    CharacterData::UpgradeCharacterLevel("C3", UPGRADE_TYPE::SPEED, 1);
    auto c3 = Character::Load(CharacterID::C3);
    ASSERT_TRUE(c3);
    ASSERT_EQ(c3->formats.size(), 16u);
    CharacterStat s = c3->CurrentFormat();
    EXPECT_FLOAT_EQ(s.ATK.Value, 104);   // text row 4
    EXPECT_FLOAT_EQ(s.DEF.Value, 201);   // text row 1
    EXPECT_FLOAT_EQ(s.HP.Value, 308);    // text row 8
    EXPECT_FLOAT_EQ(s.SPD.Value, 2.5f);  // text row 2
    EXPECT_EQ(s.ATK.currentLevel, 3);
    EXPECT_EQ(s.DEF.currentLevel, 0);
    EXPECT_EQ(s.HP.currentLevel, 7);
    EXPECT_EQ(s.SPD.currentLevel, 1);
    EXPECT_FLOAT_EQ(c3->Get(UPGRADE_TYPE::None).Value, 0);
    // Record fields: enumerations by number or name, an unknown name falls back.
    EXPECT_EQ(c3->weaponID, WeaponID::W3);
    EXPECT_FALSE(c3->bMale);
    EXPECT_EQ(c3->TypeUnlock, TYPE_UNLOCK::Gem);
    EXPECT_EQ(c3->type_Char, TYPE_CHAR::None);
    EXPECT_FLOAT_EQ(c3->star, 2.5f);
    EXPECT_TRUE(c3->GetUnlock());
}

TEST(HeroRecord, LevelsOutsideTheTableReadTheNearestRow) {
    HeroFixture f;
    auto c3 = Character::Load("C3");
    ASSERT_TRUE(c3);
    struct {
        int level;
        float atk;
    } cases[] = {{15, 116}, {16, 116}, {40, 116}, {-1, 101}, {0, 101}};
    for (auto& c : cases) {
        Stat s = c3->Get(UPGRADE_TYPE::ATK, c.level);
        EXPECT_FLOAT_EQ(s.Value, c.atk) << c.level;
        EXPECT_EQ(s.currentLevel, c.level);
    }
    CharacterData::UpgradeCharacterLevel("C3", UPGRADE_TYPE::DEF, 99);
    EXPECT_FLOAT_EQ(c3->Get(UPGRADE_TYPE::DEF).Value, 216);
}

TEST(HeroRecord, ConvertReadsTheRowFormat) {
    struct {
        const char* row;
        bool ok;
        float speed;
    } cases[] = {
        {"0\t1\t2\t3\t1,15", true, 1.15f},
        {"0\t1\t2\t3\t2", true, 2.f},
        {"0\t1\t2\t3\t 1,5\r", true, 1.5f},
        {"0\t1\t2\t3\t1.15", true, 1.15f},
        {"0\t1\t2\t3\t1,15\textra", true, 1.15f},
        {"0\t1\t2\t3", false, 0},
        {"0\t1\t2\t3\t", false, 0},
        {"0\t1\t2\t3\t-1,5", false, 0},
        {"0\t1\t2\t3\t1,2,3", false, 0},
        {"0\t1\t2\t3\tfast", false, 0},
        {"x\t1\t2\t3\t1", false, 0},
        {"0\t1\tnan\t3\t1", false, 0},
        {"", false, 0},
    };
    for (auto& c : cases) {
        auto f = Character::Convert(c.row);
        ASSERT_EQ(f.has_value(), c.ok) << c.row;
        if (c.ok) {
            EXPECT_FLOAT_EQ(f->Speed, c.speed) << c.row;
        }
    }
    auto f = Character::Convert(" 7 \t 33 \t3\t 120 \t1,2");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ID, 7);
    EXPECT_FLOAT_EQ(f->ATK, 33);
    EXPECT_FLOAT_EQ(f->DEF, 3);
    EXPECT_FLOAT_EQ(f->HP, 120);
    EXPECT_FLOAT_EQ(f->GetValue(UPGRADE_TYPE::SPEED), 1.2f);
    EXPECT_FLOAT_EQ(f->GetValue(UPGRADE_TYPE::None), 0);
}

TEST(HeroRecord, LoadingPathsAndBadData) {
    HeroFixture f;
    // A record read straight through the resource cache is as complete as one from Character::Load.
    auto direct = engine::Resources::Load<Character>("CharacterConfig/C3");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->formats.size(), 16u);
    EXPECT_EQ(Character::Load(CharacterID::C3).get(), direct.get());
    // No id in the record: taken from the path, rows read, trailing line end ignored.
    auto c5 = Character::Load(CharacterID::C5);
    ASSERT_TRUE(c5);
    EXPECT_EQ(c5->characterID, CharacterID::C5);
    ASSERT_EQ(c5->formats.size(), 2u);
    EXPECT_FLOAT_EQ(c5->formats[1].Speed, 1.25f);
    // Rows stop at the first unreadable one; higher levels read the last good row.
    auto c6 = Character::Load("C6");
    ASSERT_TRUE(c6);
    EXPECT_EQ(c6->formats.size(), 2u);
    EXPECT_FLOAT_EQ(c6->Get(UPGRADE_TYPE::ATK, 3).Value, 12);
    EXPECT_FALSE(c6->GetUnlock());
    // Missing or misnamed heroes give null.
    EXPECT_EQ(Character::Load(CharacterID::C9), nullptr);
    EXPECT_EQ(Character::Load(CharacterID::None), nullptr);
    EXPECT_EQ(Character::Load("C99"), nullptr);
    EXPECT_EQ(Character::Load("None"), nullptr);
    EXPECT_EQ(Character::Load(""), nullptr);
}

TEST(HeroRecord, UnlockRowMatchesTheFirstFieldOnly) {
    Character c;
    c.characterID = CharacterID::C1;
    EXPECT_TRUE(c.Check("C1\tNone\t0"));
    EXPECT_TRUE(c.Check("C1\r"));
    EXPECT_FALSE(c.Check("C10\tGem\t120"));
    EXPECT_FALSE(c.Check("X\tC1"));
    EXPECT_FALSE(c.Check(""));
}

TEST(CharacterSexTable, EntryIsHeroValueMinusOne) {
    HeroFixture f;
    auto sex = CharacterSex::Load();
    ASSERT_TRUE(sex);
    EXPECT_TRUE(sex->Sex(CharacterID::C4));
    EXPECT_FALSE(sex->Sex(CharacterID::C3));
    EXPECT_FALSE(sex->Sex(CharacterID::C5));
    EXPECT_FALSE(sex->Sex(CharacterID::None));  // no entry: male, logged
    CharacterSex shortTable;
    shortTable.bCharacterSex = {true};
    EXPECT_TRUE(shortTable.Sex(CharacterID::C1));
    EXPECT_FALSE(shortTable.Sex(CharacterID::C15));
}

TEST(CharacterStatBundle, GetValuePicksTheStatOrAFreshOne) {
    CharacterStat s;
    s.ATK = {3, 30};
    s.DEF = {1, 5};
    s.HP = {7, 150};
    s.SPD = {2, 1.4f};
    EXPECT_FLOAT_EQ(s.GetValue(UPGRADE_TYPE::ATK).Value, 30);
    EXPECT_FLOAT_EQ(s.GetValue(UPGRADE_TYPE::DEF).Value, 5);
    EXPECT_EQ(s.GetValue(UPGRADE_TYPE::HP).currentLevel, 7);
    EXPECT_FLOAT_EQ(s.GetValue(UPGRADE_TYPE::SPEED).Value, 1.4f);
    Stat none = s.GetValue(UPGRADE_TYPE::None);
    EXPECT_EQ(none.currentLevel, 0);
    EXPECT_FLOAT_EQ(none.Value, 0);
    CharacterStat fresh;
    EXPECT_EQ(fresh.HP.currentLevel, 0);
    EXPECT_FLOAT_EQ(fresh.SPD.Value, 0);
}
