// A headless fight in the Main scene: the enemy enters with its weapon, a fighter grips it and strikes with it.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/saved/CharacterData.h"
#include "support/FighterTestKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, MainSceneWeaponIsGrippedAndStrikes) {
    testkit::LogCapture log;
    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C1");
    engine::SceneManager::LoadScene("Main");
    auto weapons = engine::FindObjectsOfType<WeaponControl>();
    ASSERT_EQ(weapons.size(), 1u);  // the arena's enemy enters with its record's weapon
    EXPECT_EQ(weapons[0]->gameObject()->name, "Weapon_W11");
    bool gripped = false;
    for (int i = 0; i < 1500 && log.Text().find(" WEAPON ") == std::string::npos; ++i) {
        h.Step();
        gripped = gripped || (weapons[0] && weapons[0]->bPicked);
    }
    AutoPlay::bEnabled = false;
    EXPECT_TRUE(gripped);
    EXPECT_NE(log.Text().find("WeaponPick Connect Hand"), std::string::npos);
    EXPECT_NE(log.Text().find(" WEAPON "), std::string::npos) << "a limb took damage from the weapon";
    EXPECT_EQ(log.Text().find("no weapon manager"), std::string::npos);
    EXPECT_EQ(log.Text().find("no weapon pick trigger"), std::string::npos);
}
