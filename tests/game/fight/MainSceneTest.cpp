// The Main scene: the arena with the selected hero and the level's first enemy standing after five seconds; a PNG of it.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptedUI.h"
#include "game/fight/MainScene.h"
#include "game/fight/levels/Spawner.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/stats/Character.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, MainShowsTheSelectedHeroAndOneEnemyStanding) {
    h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(1280, 720);
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C9");
    TutorialData::SetbStartTutorial(false);
    engine::SceneManager::LoadScene("Main");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, int(SceneName::Main));
    ASSERT_TRUE(LogicEnemy::Instance());
    EXPECT_EQ(LogicEnemy::Instance()->ModeGame_, ModeGame::Single);
    EXPECT_LT(LogicEnemy::Instance()->GetLimit(0).x, -10);  // the arena was measured

    h.Step(300);
    auto heroes = GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0]->GetComponent<CharacterConfig>()->characterID, CharacterID::C9);
    std::vector<GameObject*> fighters;
    for (auto* c : engine::FindObjectsOfType<CharacterConfig>()) fighters.push_back(c->gameObject());
    ASSERT_EQ(fighters.size(), 2u);
    for (GameObject* f : fighters) {
        auto* body = f->GetComponent<RgContainer>();
        float head = body->Get(BodyID::Head)->Position().y, foot = body->Get(BodyID::FootR)->Position().y;
        EXPECT_GT(head - foot, 3.3f) << f->name;
        EXPECT_LT(foot, MainScene::kFloorTop + 0.5f) << f->name;
        EXPECT_LT(std::fabs(f->transform()->Position().x), MainScene::kHalfWidth) << f->name;
    }
    EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("main-scene.png")));

    // Opened without the menu's picker, the scene plays the next level, 1 on a fresh profile, with its line-up's stats.
    auto lineUp = Spawner::Load("EnemyInMap/map1/Normal/Spawner1");
    ASSERT_TRUE(lineUp);
    for (auto* c : engine::FindObjectsOfType<CharacterConfig>()) {
        if (c->gameObject()->CompareTag("Player")) continue;
        EXPECT_EQ(Name(c->characterID), lineUp->levelConfig.listEnemy[0]);
        EXPECT_FLOAT_EQ(c->GetComponent<HealthScript>()->maxHealth, lineUp->enemisFormat[0].HP);
        EXPECT_LT(c->format.SPD.Value, 2.f);
    }
}

TEST(MainSceneHero, TrialHeroThenSelectedThenC1) {
    testkit::GameHarness h;
    CharacterData::TryCharacterID.clear();
    EXPECT_EQ(MainScene::SelectedHero(), CharacterID::C1);  // nothing chosen yet
    CharacterData::SetCurrentCharacterID("C6");
    EXPECT_EQ(MainScene::SelectedHero(), CharacterID::C6);
    CharacterData::TryCharacterID = "C12";
    EXPECT_EQ(MainScene::SelectedHero(), CharacterID::C6);  // only during a trial
    BadLogic::bTryLevel = true;
    EXPECT_EQ(MainScene::SelectedHero(), CharacterID::C12);
    CharacterData::TryCharacterID.clear();
    CharacterData::SetCurrentCharacterID("None");
    EXPECT_EQ(MainScene::SelectedHero(), CharacterID::C1);
    CharacterData::SetCurrentCharacterID("C99");
    EXPECT_EQ(MainScene::SelectedHero(), CharacterID::C1);
}

TEST_F(FightTest, DraggingTheOnScreenJoystickWalksTheHero) {
    h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(1280, 720);
    SetupGame(h.world());
    engine::SceneManager::LoadScene("Main");
    h.Step(60);
    auto* stick = engine::FindObjectOfType<engine::Joystick>();
    ASSERT_NE(stick, nullptr);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    float x0 = hero->GetComponent<RgContainer>()->Get(BodyID::None)->Position().x;
    engine::Vec2 centre = engine::ScriptedUI::CenterOf(stick->gameObject());
    engine::Input::InjectPointerDown(centre);
    h.Step();
    engine::Input::InjectPointerMove(centre + engine::Vec2{200, 0});  // hold the stick fully right
    h.Step(60);
    EXPECT_GT(stick->Horizontal(), 0.9f);
    EXPECT_GT(hero->GetComponent<RgContainer>()->Get(BodyID::None)->Position().x, x0 + 1.f);
    engine::Input::InjectPointerUp(centre + engine::Vec2{200, 0});
}
