// Two fights in one process: the first launch's fight, then a campaign fight of another mode and level. The
// second starts with nothing of the first (mode, map, the tutorial's weapon wear, the end-of-fight weapon flag, the
// hooks its parts filled and its damage bonuses).
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "game/combat/WeaponGift.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/fight/FightContext.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/hits/DamageUnit.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, ASecondFightStartsWithNothingOfTheFirstLaunchFight) {
    SetupGame(h.world());
    ASSERT_TRUE(TutorialData::bStartTutorial());
    BadLogic::bTutorial = true;  // as the loading scene sets it on the first launch
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    auto* first = FightContext::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->firstFight);
    EXPECT_EQ(first->mode, MODE::Normal);
    EXPECT_EQ(first->map, 1);
    ASSERT_TRUE(WeaponManager::Instance);
    EXPECT_EQ(WeaponManager::Instance->EnemyRatioDrop, (std::array<int, 3>{1, 1, 1})) << "the tutorial's wear";
    // The first fight's parts filled its hooks; one of them is replaced to see whether a later fight still calls it.
    FightSeams& firstSeams = first->seams;
    EXPECT_EQ(FightSeams::Current(), &firstSeams);
    EXPECT_TRUE(firstSeams.fight.SpawnWeapon && firstSeams.fight.RegisterRestoreHealth && firstSeams.hits.RegisterUpATK &&
                firstSeams.SpawnWeapon && firstSeams.RegisterPlayerHand && firstSeams.GetEnemyPos && firstSeams.PointerOff);
    const unsigned firstSerial = firstSeams.Serial();
    int firstFightCalls = 0;
    firstSeams.fight.SetRateHealth = [&firstFightCalls](float) { ++firstFightCalls; };
    firstSeams.hits.bPowing = [&firstFightCalls] { return ++firstFightCalls > 0; };
    firstSeams.ratioBonus_ATK = 50;
    BadLogic::bShield = true;  // the hero's shield is up
    EXPECT_TRUE(first->flags.bShield);
    EXPECT_TRUE(HitHooks::Powing());
    firstFightCalls = 0;
    PostEvent(EventID::OnEndGame, "W");  // the first fight ends: weapon hits stop
    EXPECT_TRUE(PlayerLogic::bEndWeapon);
    BadLogic::bNext = true;  // as the win screen's Next

    // The player picks a Nightmare level of map 2 and plays it.
    LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map2", 2, MODE::Nightmare, 20});
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    auto* second = FightContext::Current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->seams.Serial(), firstSerial);  // a new context (the allocator may reuse the address)
    EXPECT_FALSE(second->firstFight);
    EXPECT_FALSE(BadLogic::bTutorial);
    EXPECT_FALSE(BadLogic::bShield || BadLogic::bNext);
    EXPECT_EQ(second->mode, MODE::Nightmare);
    EXPECT_EQ(second->level, 20);
    EXPECT_EQ(second->map, 2);
    EXPECT_EQ(FightHooks::CallLevelMode(), MODE::Nightmare);
    // Its own seams, filled by its own parts; nothing of the first fight's is reached.
    ASSERT_EQ(FightSeams::Current(), &second->seams);
    EXPECT_EQ(FightSeams::Live(firstSerial), nullptr);
    ASSERT_TRUE(second->seams.level);
    EXPECT_EQ(second->seams.level->map, 2);
    EXPECT_EQ(second->seams.ratioBonus_ATK, 0);
    EXPECT_TRUE(second->seams.fight.SpawnWeapon && second->seams.fight.RegisterRestoreHealth &&
                second->seams.hits.RegisterUpATK && second->seams.SpawnWeapon && second->seams.GetEnemyPos);
    EXPECT_FALSE(HitHooks::Powing());
    FightHooks::CallSetRateHealth(0.5f);
    EXPECT_EQ(firstFightCalls, 0);
    EXPECT_FLOAT_EQ(DamageUnit::DMG(100, 100, 0), 100);
    ASSERT_TRUE(WeaponManager::Instance);
    EXPECT_EQ(WeaponManager::Instance->EnemyRatioDrop, WeaponManager::Instance->table.GetRatio(int(MODE::Nightmare), 2));
    EXPECT_NE(WeaponManager::Instance->EnemyRatioDrop, (std::array<int, 3>{1, 1, 1}));
    EXPECT_FALSE(PlayerLogic::bEndWeapon);

    // Leaving the fight leaves no level behind for the next scene.
    engine::SceneManager::LoadScene("Menu");
    h.Step(2);
    EXPECT_EQ(FightContext::Current(), nullptr);
    EXPECT_EQ(FightHooks::CallLevelMode(), MODE::None);
    EXPECT_EQ(FightSeams::Current(), nullptr);
    EXPECT_FALSE(WeaponGift::Available());
    EXPECT_FALSE(HitHooks::Powing());
    EXPECT_EQ(firstFightCalls, 0);
}
