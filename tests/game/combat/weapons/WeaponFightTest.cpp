// A headless fight in the Main scene: the enemy enters with its weapon and a fighter grips it, ready to strike.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/control/AutoPlay.h"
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
