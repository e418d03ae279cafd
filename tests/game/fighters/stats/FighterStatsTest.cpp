// A fighter's stats on its root: the hero at its saved upgrade levels, enemies from the fight's router, and the
// fallback when a fighter has no stats at all.
#include <gtest/gtest.h>

#include "game/fighters/health/HealthScript.h"
#include "game/heroes/Character.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/heroes/CharacterSex.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {
// Spawns whole fighters from their templates and reads the CharacterConfig on the root. Whatever
// the stats depend on (saved levels, the router's row, the BadLogic flags) has to be set before
// Spawn, because the values are already filled in when it returns.
class FighterStatsTest : public FightTest {
protected:
    CharacterConfig* Spawn(CharacterID hero, ClassChar side) {
        // Any side other than Player gets the enemy template, so one CharacterID can be spawned
        // both ways.
        auto path = side == ClassChar::Player ? FighterTemplate::PlayerPath(hero) : FighterTemplate::EnemyPath(hero);
        auto* go = engine::Instantiate(path, nullptr, {0, 5});
        return go ? go->GetComponent<CharacterConfig>() : nullptr;
    }
};
}  // namespace

TEST_F(FighterStatsTest, HeroReadsEachStatAtItsOwnSavedLevel) {
    // Three different levels, with DEF left at 0, so a stat read at another's level would land on
    // another row: level n reads formats[n].
    CharacterData::UpgradeCharacterLevel(CharacterID::C1, UPGRADE_TYPE::ATK, 3);
    CharacterData::UpgradeCharacterLevel(CharacterID::C1, UPGRADE_TYPE::HP, 7);
    CharacterData::UpgradeCharacterLevel(CharacterID::C1, UPGRADE_TYPE::SPEED, 1);
    auto record = Character::Load(CharacterID::C1);
    ASSERT_TRUE(record);
    // The highest level used is 7, which needs an eighth row; stopping here keeps formats[7] in
    // range.
    ASSERT_GE(record->formats.size(), 8u);

    CharacterConfig* c = Spawn(CharacterID::C1, ClassChar::Player);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->classChar, ClassChar::Player);
    EXPECT_EQ(c->format.ATK.currentLevel, 3);
    EXPECT_FLOAT_EQ(c->format.ATK.Value, record->formats[3].ATK);  // row 4
    EXPECT_EQ(c->format.DEF.currentLevel, 0);
    EXPECT_FLOAT_EQ(c->format.DEF.Value, record->formats[0].DEF);  // row 1
    EXPECT_EQ(c->format.HP.currentLevel, 7);
    EXPECT_FLOAT_EQ(c->format.HP.Value, record->formats[7].HP);  // row 8
    EXPECT_EQ(c->format.SPD.currentLevel, 1);
    EXPECT_FLOAT_EQ(c->format.SPD.Value, record->formats[1].Speed);  // row 2
    auto* health = c->GetComponent<HealthScript>();
    // Current health is set during the spawn; maxHealth is compared only after a physics step.
    EXPECT_FLOAT_EQ(health->health, record->formats[7].HP);
    StepPhysics();
    EXPECT_FLOAT_EQ(health->maxHealth, record->formats[7].HP);
}

TEST_F(FighterStatsTest, SexComesFromTheRecordForTheHeroAndFromTheTableForEnemies) {
    // Cleared first, so the true expected below must come from the hero's spawn, which also writes
    // this shared flag.
    CharacterData::bSexy = false;
    CharacterConfig* hero = Spawn(CharacterID::C4, ClassChar::Player);  // a heroine
    EXPECT_EQ(hero->bSexy, !Character::Load(CharacterID::C4)->bMale);
    EXPECT_TRUE(hero->bSexy);
    EXPECT_TRUE(CharacterData::bSexy);
    auto sex = CharacterSex::Load();
    ASSERT_TRUE(sex);
    Router(ModeGame::Single)->stat = CharacterStat{};
    EXPECT_EQ(Spawn(CharacterID::C4, ClassChar::Enemy)->bSexy, sex->Sex(CharacterID::C4));
    EXPECT_EQ(Spawn(CharacterID::C5, ClassChar::Enemy)->bSexy, sex->Sex(CharacterID::C5));
    EXPECT_EQ(hero->weaponID, WeaponID::None);
    EXPECT_EQ(Spawn(CharacterID::C4, ClassChar::Enemy)->weaponID, WeaponID::None);
}

TEST_F(FighterStatsTest, EnemyStatsComeFromTheRouterOrFallBackToOneHealthPoint) {
    FakeBook* book = Router(ModeGame::Single);
    CharacterStat row;
    row.ATK.Value = 40;
    row.DEF.Value = 9;
    row.HP.Value = 300;
    row.SPD.Value = 1.2f;
    book->stat = row;
    CharacterConfig* e = Spawn(CharacterID::C6, ClassChar::Enemy);
    EXPECT_EQ(book->calls.front(), "GetStat:C6");
    EXPECT_FLOAT_EQ(e->format.ATK.Value, 40);
    EXPECT_FLOAT_EQ(e->GetComponent<HealthScript>()->health, 300);

    book->stat.reset();  // no line-up row: zero stats, 1 HP, and the fighter still falls at the first blow
    CharacterConfig* stray = Spawn(CharacterID::C8, ClassChar::Enemy);
    EXPECT_FLOAT_EQ(stray->format.ATK.Value, 0);
    EXPECT_FLOAT_EQ(stray->format.HP.Value, 1);
    StepPhysics();
    EXPECT_TRUE(stray->GetComponent<HealthScript>()->ChangeHealth(1));
}

TEST_F(FighterStatsTest, CampaignWithoutLineUpServesTrialAndTutorialStats) {
    // A LogicEnemy without a line-up serves the stats here, so the HP depends on the two BadLogic
    // flags alone.
    GameObject::Create("LogicEnemy")->AddComponent<LogicEnemy>(ModeGame::Single);
    struct Case {
        bool trial, tutorial;
        float hp;
    } cases[] = {{true, false, 2000}, {false, true, 5000}, {true, true, 2000}, {false, false, 1}};
    // Trial wins over tutorial: with both set the HP is 2000, not 5000. The flags are static, so
    // both are written before every spawn.
    for (const Case& c : cases) {
        BadLogic::bTryLevel = c.trial;
        BadLogic::bTutorial = c.tutorial;
        CharacterConfig* e = Spawn(CharacterID::C3, ClassChar::Enemy);
        EXPECT_FLOAT_EQ(e->format.HP.Value, c.hp) << c.trial << c.tutorial;
        EXPECT_FLOAT_EQ(e->format.ATK.Value, 0);
        // An HP of 1 marks the fallback, which has no speed; trial and tutorial enemies both get
        // speed 1.
        EXPECT_FLOAT_EQ(e->format.SPD.Value, c.hp == 1 ? 0 : 1);
    }
}

TEST_F(FighterStatsTest, HerosOwnWeaponIsAskedForWhenTheFighterStarts) {
    std::vector<std::string> asked;
    // Replaced before the spawn, so a request made during it would be recorded too; the single
    // entry expected below rules that out.
    seams.fight.SpawnWeapon = [&](engine::Transform* root, WeaponID id, bool bPlayer) {
        asked.push_back(root->gameObject()->name + ":" + Name(id) + ":" + (bPlayer ? "player" : "enemy"));
    };
    CharacterConfig* c = Spawn(CharacterID::C2, ClassChar::Player);
    // Set between the spawn and the first step: the request carries W3 because the weapon is read
    // when the fighter starts.
    c->weaponID = WeaponID::W3;  // as a record with a weapon would give it
    StepPhysics();
    EXPECT_EQ(asked, std::vector<std::string>{"C2:W3:player"});
}
