// The player's steering from the joystick axes, its speed and buffs, the freeze; the hero choice and the hero
// template table of the spawner; the autoplay bot's stick and its walk to the tutorial marker.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/App.h"
#include "game/fight/MainScene.h"
#include "game/fight/tutorial/MyTarget.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/control/PlayerSpawn.h"
#include "game/fighters/motion/Movement.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/HitControlKit.h"

using namespace fighttest;
using namespace game;

namespace {

class PlayerControlTest : public HitControlTest {
protected:
    ~PlayerControlTest() override { engine::Input::ClearScriptedAxes(); }

    /// A weightless root with Movement and PlayerControl at `pos`, started, at move speed 10.
    PlayerControl* Bare(Vec2 pos) {
        auto* go = GameObject::Create("Hero");
        go->transform()->SetPosition(pos);
        go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        go->AddComponent<Movement>();
        auto* pc = go->AddComponent<PlayerControl>();
        StepPhysics();
        pc->movement->ChangeMoveSpeed(10);
        pc->enabled = false;  // the test steps it by hand
        return pc;
    }
    static Vec2 Velocity(PlayerControl* pc) { return pc->movement->rg2d->Velocity(); }
};

TEST_F(PlayerControlTest, JoystickAxesWalkTheHero) {
    Floor(-2.75f);
    auto* hero = Fighter(ClassChar::Player, {0, 0});
    RunSeconds(1);
    float x0 = hero->transform()->Position().x;
    engine::Input::SetScriptedAxes({1, 0});
    RunSeconds(1);
    float x1 = hero->transform()->Position().x;
    EXPECT_GT(x1 - x0, 2);
    EXPECT_TRUE(PlayerControl::bRotationR);
    engine::Input::SetScriptedAxes({-1, 0});
    RunSeconds(1.5);
    EXPECT_LT(hero->transform()->Position().x, x1 - 2);
    EXPECT_TRUE(PlayerControl::bRotationL);
    // Released: the first centred step stops the hero and the flags clear.
    engine::Input::SetScriptedAxes({0, 0});
    StepPhysics();
    EXPECT_FALSE(PlayerControl::bRotationL || PlayerControl::bRotationR);
    EXPECT_EQ(hero->GetComponent<Movement>()->smoothness, 0);
}

TEST_F(PlayerControlTest, StepRules) {
    Floor(0);
    auto* pc = Bare({0, 2.5f});  // the floor cast (1 to 3 below) sees the floor
    const float dt = engine::Time::kFixedStep;

    pc->Steer({0.2f, 0.2f}, dt);  // dead zone: steering starts, no velocity
    EXPECT_TRUE(pc->bMoving);
    EXPECT_EQ(Velocity(pc), Vec2{});

    pc->Steer({0, -1}, dt);  // down on the floor: no vertical drive
    EXPECT_TRUE(pc->bGround);
    EXPECT_EQ(Velocity(pc), Vec2{});
    pc->Steer({1, -1}, dt);
    EXPECT_NEAR(Velocity(pc).x, 5, 1e-4);  // second Move of the ramp
    EXPECT_EQ(Velocity(pc).y, 0);

    pc->Steer({0, 0}, dt);  // released: stop and restart the ramp
    EXPECT_EQ(Velocity(pc), Vec2{});
    pc->Steer({1, 0}, dt);
    EXPECT_NEAR(Velocity(pc).x, 2.5f, 1e-4);

    // Under a low ceiling the stick pushed up changes nothing.
    auto* ceiling = Floor(4.f, 4);
    ceiling->transform()->SetPosition({0, 4.f});
    StepPhysics();
    pc->movement->rg2d->SetVelocity({1, 1});
    pc->Steer({0, 1}, dt);
    EXPECT_EQ(Velocity(pc), (Vec2{1, 1}));

    // Frozen: no steering step runs.
    pc->enabled = true;
    pc->Freeze();
    EXPECT_FALSE(pc->enabled);
    EXPECT_FALSE(pc->movement->enabled);
    pc->UnFreeze();
    EXPECT_TRUE(pc->enabled);
}

TEST_F(PlayerControlTest, TurnsTowardTheStickOnlyInTheAir) {
    auto* pc = Bare({0, 50});                     // nothing below
    pc->Steer({1, 0}, engine::Time::kFixedStep);  // starts the turn at the next step
    StepPhysics();
    pc->Steer({1, 0}, engine::Time::kFixedStep);  // up axis toward +x: -90 degrees
    StepPhysics();
    EXPECT_NEAR(pc->movement->rg2d->Rotation(), -23.76f, 0.1f);
}

TEST_F(PlayerControlTest, SpeedBoostAndBuffs) {
    auto* pc = Bare({0, 50});
    pc->fValueSpeed = 1.2f;
    pc->UpSpeed(15);
    EXPECT_NEAR(pc->movement->moveSpeed, 26.22f, 1e-3);
    pc->fValueSpeed = 1;
    pc->UpSpeed(30);
    pc->UpSpeed(-30);
    EXPECT_NEAR(pc->fValueSpeed, 1, 1e-6);  // the buff's end restores the speed it changed
    EXPECT_NEAR(pc->movement->moveSpeed, 19, 1e-4);
}

TEST_F(PlayerControlTest, PreFightSpeedBoostRaisesTheHerosSpeedFromTheStart) {
    auto speed = [](GameObject* hero) { return hero->GetComponent<PlayerControl>()->movement->moveSpeed; };
    auto* plain = Fighter(ClassChar::Player, {-30, 0});
    const float spd = plain->GetComponent<CharacterConfig>()->format.SPD.Value;
    ASSERT_GT(spd, 0);
    EXPECT_NEAR(speed(plain), spd * 19, 1e-3);
    GameData::SetBeforeUP(UPGRADE_TYPE::SPEED, 1);
    auto* boosted = Fighter(ClassChar::Player, {30, 0});
    EXPECT_NEAR(speed(boosted), spd * 1.15f * 19, 1e-3);
    EXPECT_NEAR(boosted->GetComponent<PlayerControl>()->fValueSpeed, spd * 1.15f, 1e-5);
}

TEST_F(PlayerControlTest, HeroChoice) {
    struct Case {
        bool tryLevel;
        std::string tryHero;
        bool tutorial;
        std::string saved;
        std::string hero;
    };
    for (const Case& c :
         {Case{true, "C7", true, "C3", "C7"}, Case{false, "C7", true, "C3", "C11"}, Case{false, "", false, "C3", "C3"},
          Case{false, "", false, "None", "C1"}, Case{true, "None", false, "C3", "C1"}}) {
        BadLogic::bTryLevel = c.tryLevel;
        CharacterData::TryCharacterID = c.tryHero;
        TutorialData::SetbStartTutorial(c.tutorial);
        CharacterData::SetCurrentCharacterID(c.saved);
        EXPECT_EQ(PlayerSpawn::ChooseHero(), c.hero) << c.tryLevel << c.tryHero << c.tutorial << c.saved;
    }
    CharacterData::TryCharacterID.clear();
}

TEST_F(PlayerControlTest, SpawnerReadsTheTableAndCreatesTheHero) {
    TutorialData::SetbStartTutorial(false);
    CharacterData::SetCurrentCharacterID("C4");
    auto* spawn = GameObject::Create("PlayerSpawn")->AddComponent<PlayerSpawn>();
    spawn->posStart = {3, 1};
    StepPhysics();
    EXPECT_EQ(spawn->listCharResources.size(), 15u);  // the shipped table
    auto* hero = GameObject::Find("Player C4");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->transform()->Position().x, 3, 0.2);
    EXPECT_NE(hero->GetComponent<PlayerControl>(), nullptr);

    PlayerSpawn table;
    table.GetData("C1_Alpha\r\n C2 _ Beta \nbroken\nC1_Again");
    EXPECT_EQ(table.listCharResources, (std::map<std::string, std::string>{{"C1", "Alpha"}, {"C2", "Beta"}}));
    table.idChar = "C9";
    EXPECT_EQ(table.SpawnPlayer(), nullptr);  // not in the table: logged, nothing made
}

TEST_F(PlayerControlTest, AutoplayBotWalksAtTheNearestEnemy) {
    EXPECT_EQ(AutoPlay::StickToward({0, 0}, {10, 0}, 0), (Vec2{1, 0}));
    EXPECT_EQ(AutoPlay::StickToward({0, 0}, {-10, 0}, 0), (Vec2{-1, 0}));
    EXPECT_EQ(AutoPlay::StickToward({0, 0}, {1, 0}, 0.1).x, 1);

    EXPECT_NE(AutoPlay::StickToward({0, 0}, {1, 0}, 0.1, 1.f, 5.f).y, AutoPlay::StickToward({0, 0}, {1, 0}, 0.1).y);

    Floor(-2.75f);
    auto* hero = Fighter(ClassChar::Player, {-6, 0});
    auto* bot = hero->AddComponent<AutoPlay>();
    Fighter(ClassChar::Enemy, {6, 0}, CharacterID::C2);
    Fighter(ClassChar::Enemy, {-20, 0}, CharacterID::C3);
    BadLogic::bReady = false;  // the countdown: the bot keeps its hands off like the enemy AI
    RunSeconds(1.5);
    EXPECT_LT(hero->transform()->Position().x, -5);
    BadLogic::bReady = true;
    RunSeconds(1.5);
    EXPECT_GT(hero->transform()->Position().x, -4);
    BadLogic::bReady = false;

    // The swing rhythm comes from the seeded random source: the same seed swings alike, another differently.
    auto rhythm = [&](uint64_t seed) {
        engine::Random::InitState(seed);
        auto* b = engine::GameObject::Create("Bot")->AddComponent<AutoPlay>();
        RunSeconds(0.05);
        return std::pair{b->phase, b->rate};
    };
    EXPECT_EQ(rhythm(7), rhythm(7));
    EXPECT_NE(rhythm(7), rhythm(8));
    EXPECT_GE(bot->rate, 5.f);
    EXPECT_LE(bot->rate, 7.f);
}

// Before the fight starts the bot walks the hero to the tutorial marker the fight knows of: toward it while it
// stands, centred once it is hidden or gone, and toward a marker put up after that.
TEST_F(PlayerControlTest, AutoplayBotWalksToTheFightsTutorialMarker) {
    MyTarget::RegisterTemplates();
    Floor(-2.75f);
    auto* hero = Fighter(ClassChar::Player, {0, 0});
    hero->AddComponent<AutoPlay>();
    BadLogic::bReady = false;
    auto stick = [&] {
        StepPhysics();
        return engine::Input::ScriptedAxes().value_or(Vec2{9, 9});
    };
    EXPECT_EQ(stick(), (Vec2{0, 0}));  // no marker yet

    auto* marker = engine::Instantiate(MyTarget::kTemplate, nullptr, {8, -2});
    ASSERT_TRUE(marker);
    EXPECT_EQ(seams.tutorialMarker.get(), marker);
    EXPECT_EQ(stick(), (Vec2{1, 0}));
    marker->transform()->SetPosition({-8, -2});
    EXPECT_EQ(stick(), (Vec2{-1, 0}));
    marker->SetActive(false);
    EXPECT_EQ(stick(), (Vec2{0, 0}));
    marker->SetActive(true);
    engine::Destroy(marker);
    StepPhysics();
    EXPECT_FALSE(seams.tutorialMarker);
    EXPECT_EQ(stick(), (Vec2{0, 0}));

    auto* next = engine::Instantiate(MyTarget::kTemplate, nullptr, {8, -2});
    EXPECT_EQ(seams.tutorialMarker.get(), next);
    EXPECT_EQ(stick(), (Vec2{1, 0}));
}

TEST_F(PlayerControlTest, AutoplayFlagPutsTheBotOnTheHeroOfTheMainFight) {
    std::string message;
    int code = 0;
    const char* argv[] = {"ragdoll-arena", "--headless", "--autoplay"};
    auto options = engine::App::ParseArgs(3, const_cast<char**>(argv), message, code);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->autoplay);

    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    engine::SceneManager::LoadScene("Main");
    BadLogic::bReady = false;  // still the countdown: the enemy's AI waits while the bot walks
    StepPhysics();
    auto* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->GetComponent<AutoPlay>(), nullptr);
    StatusKv* foe = nullptr;
    for (auto* s : engine::FindObjectsOfType<StatusKv>())
        if (s->classChar == ClassChar::Enemy) foe = s;
    ASSERT_NE(foe, nullptr);
    float start = hero->transform()->Position().x;
    RunSeconds(5);
    AutoPlay::bEnabled = false;
    EXPECT_GT(hero->transform()->Position().x, start + 3);  // walked at the enemy
    EXPECT_TRUE(foe->bOver || foe->GetComponent<HealthScript>()->health < foe->GetComponent<HealthScript>()->maxHealth);
}

}  // namespace
