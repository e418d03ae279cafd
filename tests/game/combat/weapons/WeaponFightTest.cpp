// A headless fight in the Main scene: the enemy enters with its weapon and a fighter grips it, ready to strike.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/fight/MainScene.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/motion/AutoAttack.h"
#include "game/fighters/motion/TriggerAttack.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "support/FighterTestKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, MainSceneWeaponIsGrippedReadyToStrike) {
    testkit::LogCapture log;
    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C1");
    // Level 9's first enemy enters with the line-up's weapon W5.
    LevelData::SetLevelPlay(9);
    LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, 9});
    engine::SceneManager::LoadScene("Main");
    h.Step();
    auto weapons = engine::FindObjectsOfType<WeaponControl>();
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0]->gameObject()->name, "Weapon_W5");
    bool ready = false;
    for (int i = 0; i < 1500 && !ready; ++i) {
        h.Step();
        ready = weapons[0] && weapons[0]->bPicked && weapons[0]->bReady;
    }
    AutoPlay::bEnabled = false;
    ASSERT_TRUE(ready);
    EXPECT_NE(log.Text().find("WeaponPick Connect Hand"), std::string::npos);
    const std::string tag = weapons[0]->gameObject()->tag;
    EXPECT_TRUE(tag == "WofP" || tag == "WofE") << tag;
    EXPECT_EQ(log.Text().find("no weapon manager"), std::string::npos);
    EXPECT_EQ(log.Text().find("no weapon pick trigger"), std::string::npos);
}

namespace {
/// Whether the log holds a damaging weapon strike by `attacker`: "hit: <attacker> <limb> WEAPON <damage> -> <struck>".
bool WeaponHitBy(const std::string& text, const std::string& attacker) {
    const std::string head = "hit: " + attacker + " ";
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
        if (text.substr(at, text.find('\n', at) - at).find(" WEAPON ") != std::string::npos) return true;
    return false;
}
}  // namespace

// The enemy hears a free weapon lying out of every hand's reach, walks to it, grips it and strikes the hero with it.
TEST_F(FightTest, MainSceneEnemyFetchesAFreeWeaponAndStrikesWithIt) {
    testkit::LogCapture log;
    // The hero stands still: the enemy comes to it.
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C1");
    LevelData::SetLevelPlay(10);
    LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, 10});
    engine::SceneManager::LoadScene("Main");
    h.Step();
    auto ais = engine::FindObjectsOfType<AIMovement>();
    ASSERT_EQ(ais.size(), 1u);
    // A long fight without the enemy's limb reflexes: their punches and kicks would end it, or knock the enemy
    // about, before the weapon comes into play. This is about the enemy's weapon fetch.
    for (int i = 0; i < 60 && !BadLogic::bReady; ++i) h.Step();
    for (auto* s : StatusKv::Fighters())
        s->GetComponent<HealthScript>()->health = s->GetComponent<HealthScript>()->maxHealth = 1e6f;
    for (auto* a : engine::FindObjectsOfType<AutoAttack>()) h.world().DestroyImmediate(a->gameObject());
    for (auto* t : engine::FindObjectsOfType<TriggerAttack>()) h.world().DestroyImmediate(t->gameObject());
    // A weapon gift on the floor beyond the hero's reach and the enemy's.
    const float x = ais[0]->transform()->Position().x > 0 ? -12.f : 12.f;
    auto* gift = WeaponManager::Instance->SpawnWeapon(engine::Vec2{x, MainScene::kFloorTop + 0.5f}, WeaponID::W8, false);
    ASSERT_NE(gift, nullptr);
    engine::Ref<WeaponControl> weapon(gift->GetComponent<WeaponControl>());
    // Whoever of the line-up holds the weapon must have gone for it, gripped it and struck with it.
    std::string holder;
    bool struck = false;
    int hits = 0;
    for (int i = 0; i < 3000 && !struck; ++i) {
        h.Step();
        if (weapon && weapon->bPicked && weapon->gameObject()->tag == "WofE")
            holder = weapon->transform()->Root()->gameObject()->name;
        if (int n = log.Count("hit: "); n != hits && !holder.empty()) {
            hits = n;
            struck = WeaponHitBy(log.Text(), holder);
        }
    }
    ASSERT_FALSE(holder.empty()) << "no enemy ever held the weapon";
    EXPECT_TRUE(log.Has(holder + " PingWeapon +")) << holder << " never went for the weapon";
    EXPECT_TRUE(log.Has(holder + " PickWeapon?"));
    EXPECT_TRUE(struck) << "no weapon hit by " << holder;
}
