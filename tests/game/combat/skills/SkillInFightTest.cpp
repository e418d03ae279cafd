// The hero's skill in the campaign fight: the scene's host loads the selected hero's skill, the hero carries the
// skill markers, and the debug key launches the skill at the enemy now fighting (a frame of it in flight is
// left in the test output folder).
#include <gtest/gtest.h>

#include "SkillStage.h"
#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "game/combat/skills/PowH9Connect.h"
#include "game/combat/skills/PunchConnect.h"
#include "game/combat/skills/SkillPow.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, TheDebugKeyLaunchesTheHerosSkillAtTheEnemyNowFighting) {
    auto& device = h.world().GetSystem<engine::RenderDevice>();
    device.OpenOffscreen(1280, 720);
    const_cast<engine::WorldConfig&>(h.world().Config()).debugKeys = true;
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C5");
    TutorialData::SetbStartTutorial(false);
    engine::SceneManager::LoadScene("Main");
    // The countdown, then the doors slide open.
    for (int i = 0; i < 600 && !BadLogic::bReady; ++i) h.Step();
    ASSERT_TRUE(BadLogic::bReady);
    h.AdvanceSeconds(1.2);

    auto* host = SkillContainer::Instance();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->nameChar, "C5");
    EXPECT_TRUE(host->aCallSkill);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    auto* hand = hero->GetComponent<PunchConnect>();
    ASSERT_TRUE(hand && hand->THand());
    EXPECT_TRUE(hand->THand()->IsChildOf(hero->transform()));
    auto* wave = hero->GetComponent<PowH9Connect>();
    ASSERT_TRUE(wave && wave->posConnect);
    auto* enemy = EnemyManager::Instance() ? EnemyManager::Instance()->GetEnemyPos() : nullptr;
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->gameObject()->GetComponent<PunchConnect>());  // the markers are the hero's only

    if (!CinematicLastHit::Instance()) hero->AddComponent<skilltest::TestCinematic>();
    int strikes = 0;
    skilltest::CountStrikes count([&] { ++strikes; });
    engine::Input::PressKey("I");
    h.Step(22);
    EXPECT_EQ(host->target.get(), enemy);
    auto* pow = engine::FindObjectOfType<SkillPow>();
    ASSERT_TRUE(pow);
    EXPECT_LT(pow->transform()->Position().y, enemy->Position().y + SkillPow::kStartHeight);  // on its way down
    EXPECT_EQ(strikes, 0);
    device.DrawNextFrame();
    h.Step();
    EXPECT_TRUE(device.SavePNG(OutputPath("skill-in-flight.png")));
    h.AdvanceSeconds(1);
    EXPECT_EQ(strikes, 1);
}
