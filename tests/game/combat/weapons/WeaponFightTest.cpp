// A headless fight in the Main scene: the enemy enters with its weapon and a fighter grips it, ready to strike.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/fight/MainScene.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/control/AutoPlay.h"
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
    engine::SceneManager::LoadScene("Main");
    auto weapons = engine::FindObjectsOfType<WeaponControl>();
    ASSERT_EQ(weapons.size(), 1u);  // the arena's enemy enters with its record's weapon
    EXPECT_EQ(weapons[0]->gameObject()->name, "Weapon_W11");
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
    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C1");
    engine::SceneManager::LoadScene("Main");
    auto ais = engine::FindObjectsOfType<AIMovement>();
    auto bots = engine::FindObjectsOfType<AutoPlay>();
    ASSERT_EQ(ais.size(), 1u);
    ASSERT_EQ(bots.size(), 1u);
    const std::string foe = ais[0]->gameObject()->name;
    // A weapon gift on the floor between the fighters, beyond the hero's reach and the enemy's.
    auto* gift = WeaponManager::Instance->SpawnWeapon(engine::Vec2{5, MainScene::kFloorTop + 0.5f}, WeaponID::W8, false);
    ASSERT_NE(gift, nullptr);
    engine::Ref<WeaponControl> weapon(gift->GetComponent<WeaponControl>());
    // The countdown: the fighters wait while the enemy answers the weapon's first ping.
    BadLogic::bReady = false;
    bots[0]->enabled = false;
    bool enemyGripped = false, struck = false;
    int hits = 0;
    for (int i = 0; i < 3000 && !struck; ++i) {
        if (i == 100) {
            BadLogic::bReady = true;
            bots[0]->enabled = true;
        }
        h.Step();
        if (weapon && weapon->bPicked && weapon->gameObject()->tag == "WofE") enemyGripped = true;
        if (int n = log.Count("hit: "); n != hits) {
            hits = n;
            struck = enemyGripped && WeaponHitBy(log.Text(), foe);
        }
    }
    AutoPlay::bEnabled = false;
    EXPECT_TRUE(log.Has(foe + " PingWeapon +")) << "the enemy never went for the weapon";
    EXPECT_TRUE(log.Has(foe + " PickWeapon?"));
    EXPECT_TRUE(enemyGripped) << "the enemy never held the weapon";
    EXPECT_TRUE(struck) << "no weapon hit by " << foe;
}
