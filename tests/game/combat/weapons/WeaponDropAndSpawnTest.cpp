// The drop table (text form, lookups outside the table), the weapon records, and where the manager puts the
// weapons it makes.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/combat/weapons/WeaponTestKit.h"
#include "game/shell/core/BadLogic.h"
#include "support/LogCapture.h"

using namespace weapontest;
using namespace game;

namespace {
// Builds twenty rows in the table's text form, five maps to a mode. Each row holds its own mode,
// its map and 10 * mode + map, so a lookup that lands on the wrong row shows which one it hit:
// mode 2, map 3 gives {2, 3, 23}. The space before the map and the CRLF endings test the parser's
// trimming.
std::string Table() {
    std::string text;
    for (int m = 1; m <= 4; ++m)
        for (int k = 1; k <= 5; ++k)
            text += "M" + std::to_string(m) + "K" + std::to_string(k) + "\t" + std::to_string(m) + "\t " + std::to_string(k) +
                    "\t" + std::to_string(10 * m + k) + "\r\n";
    // A twenty-first row must not open a fifth mode; the table still has to come out with four.
    return text + "extra\t9\t9\t9\n";
}
}  // namespace

TEST(WeaponDropTable, RowsByModeAndMapWithOutsideValuesClamped) {
    WeaponDrop table;
    table.Parse(Table(), "test");
    ASSERT_EQ(table.listRatioDrop.size(), 4u);
    struct Case {
        int mode, map;
        std::array<int, 3> row;
    } cases[] = {
        {1, 1, {1, 1, 11}},  {2, 3, {2, 3, 23}},
        {4, 5, {4, 5, 45}},  {4, 6, {4, 5, 45}},  // the campaign's sixth and seventh maps read the fifth
        {3, 7, {3, 5, 35}},  {0, 2, {1, 2, 12}},  // a level without a mode reads as Normal
        {-1, 1, {1, 1, 11}}, {9, 0, {4, 1, 41}},
    };
    // Mode is held to 1..4 and map to 1..5, each on its own: mode 9 with map 0 reads mode 4, map
    // 1, which is {4, 1, 41}.
    for (const Case& c : cases) EXPECT_EQ(table.GetRatio(c.mode, c.map), c.row) << c.mode << "/" << c.map;
}

TEST(WeaponDropTable, BadOrMissingFieldsAreNamedAndReadAsOne) {
    testkit::LogCapture log;
    WeaponDrop table;
    // The leading letter is a label and not counted as a field, so "x" on the first line is field
    // 2. A single plus or minus sign is accepted, line b lacks its third number, and 99999999999
    // does not fit an int.
    table.Parse("a\t2\tx\t+3\nb\t-1\t4\nc\t+-5\t-+5\t 7 \nd\t99999999999\t--2\t++2\n", "WeaponConfig/Bad");
    EXPECT_EQ(table.GetRatio(1, 1), (std::array<int, 3>{2, 1, 3}));
    EXPECT_EQ(table.GetRatio(1, 2), (std::array<int, 3>{-1, 4, 1}));
    EXPECT_EQ(table.GetRatio(1, 3), (std::array<int, 3>{1, 1, 7})) << "doubled signs are refused, not read as -5";
    EXPECT_EQ(table.GetRatio(1, 4), (std::array<int, 3>{1, 1, 1})) << "out of range and doubled signs";
    EXPECT_NE(log.Text().find("WeaponConfig/Bad: line 3 field 1"), std::string::npos);
    EXPECT_NE(log.Text().find("WeaponConfig/Bad: line 4 field 1"), std::string::npos);
    EXPECT_EQ(table.GetRatio(2, 1), (std::array<int, 3>{1, 1, 1}));  // beyond the text
    EXPECT_NE(log.Text().find("WeaponConfig/Bad: line 1 field 2"), std::string::npos);
    EXPECT_NE(log.Text().find("WeaponConfig/Bad: line 2 field 3"), std::string::npos);
    WeaponDrop none;
    EXPECT_EQ(none.GetRatio(1, 1), (std::array<int, 3>{1, 1, 1}));  // never loaded
}

TEST(WeaponAssets, TableAndEveryRecordAndTemplateLoad) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    WeaponDrop table;
    table.LoadData("WeaponConfig/WeaponDrop");
    EXPECT_EQ(table.path, "WeaponConfig/WeaponDrop");
    // Parse complaints carry the table's name, so its absence from the log means that no field
    // fell back.
    EXPECT_EQ(log.Text().find("WeaponConfig/WeaponDrop"), std::string::npos) << log.Text();
    // A refused field reads as 1 and would pass this bound; the log check above is what catches
    // it.
    for (int m = 1; m <= 4; ++m)
        for (int k = 1; k <= 5; ++k)
            for (int v : table.GetRatio(m, k)) EXPECT_GE(v, 1) << m << "/" << k;
    WeaponsSetup::Register();
    for (int i = 1; i <= 17; ++i) {
        auto record = Weapon::Load(WeaponID(i));
        ASSERT_TRUE(record) << i;
        EXPECT_GT(record->ATKBonus, 0) << i;
        for (bool player : {true, false})
            EXPECT_TRUE(engine::Resources::HasTemplate(WeaponsSetup::TemplatePath(WeaponID(i), player)));
    }
    EXPECT_TRUE(engine::Resources::HasTemplate("WeaponPlayer"));
    auto* w = engine::Instantiate(WeaponsSetup::TemplatePath(WeaponID::W5, false));
    h.Step();
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->GetComponent<WeaponControl>()->ATKBonus, Weapon::Load(WeaponID::W5)->ATKBonus);
    EXPECT_EQ(log.Text().find("Looks"), std::string::npos) << log.Text();
    WeaponsSetup::Unregister();
}

class SpawnTest : public WeaponTest {};

TEST_F(SpawnTest, FightersWeaponsBesideTheirRootsAndPairsMirrored) {
    struct Case {
        bool player;
        WeaponID id;
        std::vector<float> xs;  // weapon x offsets from the fighter
    } cases[] = {
        {true, WeaponID::W1, {2}},
        {false, WeaponID::W1, {-2}},
        {true, WeaponID::W3, {2, -2}},
        {false, WeaponID::W15, {-2, 2}},
    };
    for (const Case& c : cases) {
        auto* m = Manager();
        auto* fighter = GameObject::Create("Fighter");
        // From {10, 3}, a player's W1 is expected at {12, 5} and an enemy's at {8, 5}. A pair has
        // its first weapon on that same side and its second on the opposite one.
        fighter->transform()->SetPosition({10, 3});
        m->SpawnWeapon(fighter->transform(), c.id, c.player);
        auto made = engine::FindObjectsOfType<AutoPingWeapon>();
        ASSERT_EQ(made.size(), c.xs.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->transform()->Position(), (Vec2{10 + c.xs[i], 5})) << Name(c.id);
            EXPECT_EQ(made[i]->bPlayer, c.player);
            EXPECT_EQ(made[i]->gameObject()->name, std::string(c.player ? "P_" : "Weapon_") + Name(c.id));
        }
        // Of the four cases only the enemy's W15 sets this; the player's pair W3 leaves it empty.
        EXPECT_EQ(bool(m->PingDoubleWeaponStart), !c.player && IsDoubleWeapon(c.id));
        // The next case counts every weapon in the world and needs a fresh manager, so nothing may
        // be left over from this one.
        for (auto* p : made) h.world().DestroyImmediate(p->gameObject());
        h.world().DestroyImmediate(m->gameObject());
        h.world().DestroyImmediate(fighter);
    }
    // A gift at an exact position is one weapon, even of a pair.
    auto* m = Manager();
    auto* gift = m->SpawnWeapon(Vec2{1, 2}, WeaponID::W3, false);
    ASSERT_TRUE(gift);
    EXPECT_EQ(engine::FindObjectsOfType<AutoPingWeapon>().size(), 1u);
    EXPECT_EQ(gift->transform()->Position(), (Vec2{1, 2}));
}

TEST_F(SpawnTest, EnemyThresholdsByFightKindAndLevel) {
    // 7 lies past the table's fifth map, so the row expected below is mode 4, map 5.
    seams.level = FightSeams::Level{MODE::Nightmare, 7};
    // The zeros handed in match neither expected result, so leaving them in place would fail both
    // checks.
    auto* campaign = Manager({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(campaign->EnemyRatioDrop, campaign->table.GetRatio(4, 5));
    h.world().DestroyImmediate(campaign->gameObject());
    // Survival takes ones in place of a table row, even though the level set above is still there.
    BadLogic::bSurvival = true;
    auto* survival = Manager({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(survival->EnemyRatioDrop, (std::array<int, 3>{1, 1, 1}));
    // The flag is static and outlives this fixture, so it is put back for the tests that follow.
    BadLogic::bSurvival = false;
}
