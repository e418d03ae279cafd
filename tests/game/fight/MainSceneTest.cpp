// The Main scene: the arena with the selected hero and the level's first enemy standing after five seconds; a PNG
// of it; drawing leaves the fight as it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptedUI.h"
#include "game/combat/pickups/ItemManager.h"
#include "game/combat/traps/ObjectManager.h"
#include "game/combat/traps/ThornScript.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/MainScene.h"
#include "game/fight/levels/LevelData.h"
#include "game/fight/levels/Spawner.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/health/HealthScript.h"
#include "game/heroes/Character.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

// The first launch's fight is the tutorial fight: its overlay holds the fight back, and it is not saved as done
// before the tutorial reaches the fight.
TEST_F(FightTest, TheFirstLaunchFightIsTheTutorialFight) {
    SetupGame(h.world());
    ASSERT_TRUE(TutorialData::bStartTutorial());  // a fresh profile
    BadLogic::bTutorial = true;                   // as the loading scene sets it on the first launch
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    EXPECT_TRUE(FightTutorial::On());
    EXPECT_TRUE(GameObject::Find("UITutorial"));
    EXPECT_TRUE(TutorialData::bStartTutorial());
    EXPECT_FALSE(BadLogic::bReady);
}

TEST_F(FightTest, MainShowsTheSelectedHeroAndOneEnemyStanding) {
    h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(1280, 720);
    SetupGame(h.world());
    CharacterData::SetCurrentCharacterID("C9");
    TutorialData::SetbStartTutorial(false);
    engine::SceneManager::LoadScene("Main");
    BadLogic::bReady = false;  // still the countdown: the enemy's AI waits
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, int(SceneName::Main));
    ASSERT_TRUE(LogicEnemy::Instance());
    EXPECT_EQ(LogicEnemy::Instance()->ModeGame_, ModeGame::Single);
    EXPECT_LT(LogicEnemy::Instance()->GetLimit(0).x, -10);  // the arena was measured
    EXPECT_TRUE(AudioManager::HasInstance());               // the fight's sounds load with it, not on the first hit

    h.Step(150);  // 2.5 s: still the countdown, so nobody has been hit yet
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

/// Frames of 1/60 s, as the game runs them, until `done` (at most `limit` frames); the frames run.
template <class F>
int FightUntil(F done, int limit) {
    int n = 0;
    for (; n < limit && !done(); ++n) engine::World::Current()->Frame(testkit::Harness::kFrame);
    return n;
}

TEST_F(FightTest, TheEnemyWalksToTheIdleHeroHitsItAndWins) {
    SetupGame(h.world());
    testkit::LogCapture log;
    HubLog hub{EventID::OnEndGame};
    // The first map's fifth level: its one enemy, with the flail and its fists' reflexes, beats a hero that does
    // nothing, which cannot get through its guard.
    LevelData::SetLevelPlay(5);
    LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, 5});
    engine::SceneManager::LoadScene("Main");
    // No arena pickup comes to heal the idle hero: this fight is the AI against a hero that does nothing.
    if (auto* pickups = engine::FindObjectOfType<ItemManager>()) pickups->fDelaySpawn = 1e9f;
    StepPhysics();
    FightUntil([] { return BadLogic::bReady; }, 60 * 5);  // the countdown
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* enemy = nullptr;
    for (auto* s : engine::FindObjectsOfType<StatusKv>())
        if (s->classChar == ClassChar::Enemy) enemy = s->gameObject();
    ASSERT_TRUE(hero && enemy);
    float gap = enemy->transform()->Position().x - hero->transform()->Position().x;
    h.AdvanceSeconds(0.5);
    EXPECT_LT(enemy->transform()->Position().x - hero->transform()->Position().x, gap - 2);  // it came at the hero
    const std::string name = enemy->name;
    engine::Ref<StatusKv> status(enemy->GetComponent<StatusKv>());
    FightUntil([&] { return hub.Count("OnEndGame:L") > 0 || hub.Count("OnEndGame:W") > 0; }, 60 * 180);
    EXPECT_EQ(hub.Count("OnEndGame:L"), 1);
    EXPECT_TRUE(log.Has("hit: " + name + " "));
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->bOver);
}

TEST_F(FightTest, WithTheBotEitherSideCanWin) {
    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    HubLog hub{EventID::OnEndGame};
    engine::SceneManager::LoadScene("Main");
    StepPhysics();
    AutoPlay::bEnabled = false;
    StatusKv* foe = nullptr;
    for (auto* s : engine::FindObjectsOfType<StatusKv>())
        if (s->classChar == ClassChar::Enemy) foe = s;
    ASSERT_TRUE(foe);
    engine::Ref<StatusKv> enemy(foe);
    FightUntil([&] { return hub.Count("OnEndGame:L") > 0 || !enemy || enemy->bOver; }, 60 * 90);
    EXPECT_TRUE(hub.Count("OnEndGame:L") > 0 || !enemy || enemy->bOver);
}

TEST_F(FightTest, EveryThirdFightInTheArenaHasATrapSet) {
    SetupGame(h.world());
    engine::Random::InitState(11);
    for (int fight = 1; fight <= 3; ++fight) {
        engine::SceneManager::LoadScene("Main");
        StepPhysics(2);
        EXPECT_TRUE(ObjectManager::Instance()) << fight;
        auto sets = engine::FindObjectsOfType<ObjectContainer>();
        EXPECT_EQ(sets.size(), fight == 3 ? 1u : 0u) << fight;
        for (auto* thorn : engine::FindObjectsOfType<ThornScript>())
            EXPECT_GT(thorn->cacheObject->rateDamage, 0) << int(thorn->objectID);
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

// Drawing changes nothing in the game: a bot fight drawn every frame and the same fight drawn only at its last
// frame (a headless run with a screenshot) end with every limb in the same place and the same health.
TEST(MainSceneDrawing, AFightDrawnEveryFrameEndsAsOneDrawnOnce) {
    // 10 s: the countdown and the first exchange of blows, before any death leads on to the result screens.
    constexpr int kFrames = 600;
    struct Outcome {
        std::vector<float> state;  // per fighter: health, then each limb's x, y and angle
        int drawn = 0;
        bool hit = false;
    };
    auto fight = [](bool everyFrame) {
        testkit::GameHarness h;
        auto& device = h.world().GetSystem<engine::RenderDevice>();
        device.OpenOffscreen(320, 180);
        device.drawEveryFrame = everyFrame;
        AutoPlay::bEnabled = true;
        SetupGame(h.world());
        // A level whose bot fight is still on after 15 s (an early one is over by then and the next loading).
        LevelData::SetLevelPlay(13);
        LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, 13});
        engine::SceneManager::LoadScene("Main");
        h.Step(kFrames - 1);
        device.DrawNextFrame();
        h.Step();
        AutoPlay::bEnabled = false;
        Outcome out;
        out.drawn = device.DrawnFrames();
        auto fighters = engine::FindObjectsOfType<CharacterConfig>();
        std::sort(fighters.begin(), fighters.end(),
                  [](auto* a, auto* b) { return a->gameObject()->name < b->gameObject()->name; });
        for (auto* c : fighters) {
            auto* health = c->GetComponent<HealthScript>();
            out.hit |= health->health < health->maxHealth;
            out.state.push_back(health->health);
            for (auto& [id, body] : c->GetComponent<RgContainer>()->container) {
                if (!body) continue;
                out.state.insert(out.state.end(), {body->Position().x, body->Position().y, body->Rotation()});
            }
        }
        return out;
    };
    // The first fight of a process ends otherwise than the later ones (state kept from first use): both
    // compared fights come after it.
    fight(false);
    Outcome drawnAlways = fight(true), drawnOnce = fight(false);
    EXPECT_EQ(drawnAlways.drawn, kFrames);
    EXPECT_EQ(drawnOnce.drawn, 1);
    EXPECT_TRUE(drawnAlways.hit);  // the comparison covers hits, not only walking
    ASSERT_FALSE(drawnAlways.state.empty());
    EXPECT_EQ(drawnAlways.state, drawnOnce.state);
}
