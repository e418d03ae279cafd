// The enemy AI: its starting tier and the escalation by health lost, the aimed point and the pass under a player
// above, the sweep and the recovery after every second hit, and the weapon-ping listener with its fetches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/ai/AISetup.h"
#include "game/fighters/ai/AIthongminhvkl.h"
#include "game/fighters/ai/TriggerObject.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/BadLogic.h"
#include "support/HitControlKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

class AITest : public HitControlTest {
protected:
    AITest() { AISetup::Register(); }
    ~AITest() override {
        AISetup::Unregister();
        engine::Time::timeScale = 1;
    }
    static AIMovement* AI(GameObject* root) { return root->GetComponent<AIMovement>(); }
};

/// A hand grip that weapons will provide: free unless told otherwise.
struct FakeHand : engine::Behaviour, IWeaponHand {
    bool picked = false;
    bool bPicked() const override { return picked; }
};

TEST(AITiers, StartModeAndRageBands) {
    testkit::GameHarness h;
    EXPECT_EQ(AIMovement::StartMode(), MODE::None);  // outside a fight: the Normal row, no row marked
    FightSeams seams;
    EXPECT_EQ(AIMovement::StartMode(), MODE::None);  // no level known: the Normal row, no row marked
    seams.level = FightSeams::Level{MODE::Nightmare, 1};
    EXPECT_EQ(AIMovement::StartMode(), MODE::Nightmare);
    BadLogic::bTryLevel = true;
    EXPECT_EQ(AIMovement::StartMode(), MODE::Normal);
    BadLogic::bTryLevel = false;
    BadLogic::bSurvival = true;
    EXPECT_EQ(AIMovement::StartMode(), MODE::Normal);
    BadLogic::bSurvival = false;

    for (auto [mode, tier] : {std::pair{MODE::None, -1}, std::pair{MODE::Normal, 0}, std::pair{MODE::Hard, 1},
                              std::pair{MODE::SrazyHard, 2}, std::pair{MODE::Nightmare, 3}, std::pair{MODE(7), -1}})
        EXPECT_EQ(AIContainer::TierOf(mode).value_or(-1), tier) << int(mode);
    for (auto [lost, tier] : {std::pair{0.39f, -1}, std::pair{0.4f, 1}, std::pair{0.6f, 1}, std::pair{0.61f, 2},
                              std::pair{0.8f, 2}, std::pair{0.81f, 3}, std::pair{1.f, 3}})
        EXPECT_EQ(AIContainer::RageTier(lost).value_or(-1), tier) << lost;
}

TEST_F(AITest, TiersEscalateOnceEachByTheBandOfHealthLost) {
    struct Case {
        MODE start;
        std::vector<std::pair<float, int>> hits;  // health ratio after the hit, tier after it
        std::array<bool, 4> used;
    };
    const Case cases[] = {
        {MODE::Hard, {{0.55f, 1}, {0.35f, 2}, {0.15f, 3}, {0.05f, 3}}, {false, true, true, true}},
        {MODE::Normal, {{0.15f, 3}, {0.1f, 3}}, {true, false, false, true}},
        // The band alone decides: a SrazyHard start drops to Hard in the 40-60 % band and stays there.
        {MODE::SrazyHard, {{0.55f, 1}, {0.3f, 1}, {0.1f, 3}}, {false, true, true, true}},
        {MODE::None, {{0.7f, 0}, {0.5f, 1}}, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        MODE mode = c.start;
        seams.level = FightSeams::Level{mode, 1};
        auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
        auto* ai = AI(enemy);
        ASSERT_TRUE(ai);
        EXPECT_EQ(ai->countAI, AIContainer::TierOf(mode).value_or(0));
        for (auto [ratio, tier] : c.hits) {
            ai->OnHit(ratio);
            EXPECT_EQ(ai->countAI, tier) << int(mode) << " at " << ratio;
            EXPECT_EQ(ai->attackHead, AIContainer::rows[size_t(tier)][1]);
            EXPECT_EQ(ai->delayMove, AIContainer::rows[size_t(tier)][0]);
            EXPECT_EQ(ai->rangX, AIContainer::rows[size_t(tier)][3]);
        }
        EXPECT_EQ(ai->bRateds, c.used) << int(mode);
        engine::Ref<AInguvkl> sweep = ai->ainguvkl;
        ASSERT_TRUE(sweep);
        engine::Destroy(enemy);
        StepPhysics();
        EXPECT_FALSE(sweep) << "the sweep object goes with its enemy";
    }
}

TEST_F(AITest, AimsAboveThePlayerAndPassesUnderAPlayerAbove) {
    auto* router = LogicEnemy::Instance();
    ASSERT_TRUE(router);
    router->rangeLimits[0] = {-10, 0};
    router->rangeLimits[1] = {10, 0};
    auto* enemy = Fighter(ClassChar::Enemy, {0, 0});
    auto* ai = AI(enemy);
    auto* target = GameObject::Create("target");
    auto* centre = GameObject::Create("centre");
    ai->player = target->transform();
    ai->tCenter = centre->transform();
    ai->movement->moveSpeed = 1;
    ai->movement->bStun = false;
    auto* body = enemy->GetComponent<Rigidbody2D>();
    struct Case {
        Vec2 centre, player;
        int tier;
        Vec2 aimed;  // where the AI heads
    };
    const Case cases[] = {
        {{0, 0}, {6, 0}, 0, {6, 0.5f}},               // Normal aims half a unit above the root
        {{0, 0}, {6, -2}, 3, {6, 1}},                 // Nightmare at the head, 3 above
        {{0, 0}, {0, 1.49f}, 0, {0, 1.99f}},          // 1.99 above: straight at it
        {{0, 0}, {0, 1.5f}, 0, {-10 + 3, 2}},         // 2 above, dx 0 counts as left: 3 inside the far wall
        {{-2.1f, -2}, {-2.1f, -0.5f}, 0, {2.9f, 0}},  // 7.9 from the wall point: 5 beyond the player
        {{-2, -2}, {-2, -0.5f}, 0, {-7, 0}},          // exactly 8: 3 inside the wall
        {{0, 0}, {-4, 5}, 0, {10 - 3, 5.5f}},         // the AI right of the player: toward the right wall
        {{0, 0}, {-11, 5}, 0, {-11, 5.5f}},           // more than rangX to the side: no pass
        {{0, 0}, {0, 9.5f}, 0, {-7, 10}},             // 10 above: still a pass
        {{0, 0}, {0, 9.6f}, 0, {0, 10.1f}},           // beyond rangeY: straight up
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ai->countAI = c.tier;
        ai->config = AIContainer::rows[size_t(c.tier)];
        ai->RefreshData();
        centre->transform()->SetPosition(c.centre);
        target->transform()->SetPosition(c.player);
        ai->bLeft = ai->bRight = false;
        ai->MoveTarget(false);
        Vec2 expected = (c.aimed - c.centre).Normalized();
        EXPECT_NEAR(body->Velocity().x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(body->Velocity().y, expected.y, 1e-3f) << i;
    }
}

TEST_F(AITest, EverySecondHitStartsARecoveryThatLastsOneSweep) {
    // Far apart, so that no real hit counts toward the recovery.
    Fighter(ClassChar::Player, {-200, 0});
    auto* enemy = Fighter(ClassChar::Enemy, {200, 0});
    BadLogic::bReady = true;
    StepPhysics(3);
    auto* ai = AI(enemy);
    ASSERT_TRUE(ai->ainguvkl);
    ASSERT_FALSE(ai->bWarmUp);
    // The opening sweep: six seconds of a 60-a-second clock whatever the game speed.
    for (float scale : {1.f, 0.5f, 0.f}) {
        engine::Time::timeScale = scale;
        ai->ainguvkl->RotateLeft([ai] { ai->RotateDone(); });
        RunSeconds(5.9);
        EXPECT_TRUE(ai->ainguvkl->Sweeping()) << scale;
        RunSeconds(0.2);
        EXPECT_FALSE(ai->ainguvkl->Sweeping()) << scale;
        EXPECT_NEAR(ai->ainguvkl->joyPos.x, 0, 1e-3f);
        EXPECT_NEAR(ai->ainguvkl->joyPos.y, 1, 1e-3f);
    }
    engine::Time::timeScale = 1;
    PlayerLogic::bAvailaible = true;
    ai->OnHit(0.95f);
    StepPhysics();
    EXPECT_FALSE(ai->toIdle);  // one hit is not enough
    ai->OnHit(0.9f);
    StepPhysics();
    EXPECT_TRUE(ai->toIdle);
    auto* grab = enemy->GetComponent<AIthongminhvkl>();
    ASSERT_TRUE(grab && grab->armControl_L && grab->armControl_R);
    // The nearer arm grabs while the AI recovers; the recovery ends with its sweep, not after delayMove.
    RunSeconds(ai->delayMove + 0.5);
    EXPECT_TRUE(ai->toIdle);
    RunSeconds(6 - ai->delayMove);
    EXPECT_FALSE(ai->toIdle);
    EXPECT_EQ(ai->countHit, 0);
}

TEST_F(AITest, WithoutASweepObjectARecoveryLastsDelayMove) {
    Fighter(ClassChar::Player, {-200, 0});
    auto* enemy = Fighter(ClassChar::Enemy, {200, 0});
    BadLogic::bReady = PlayerLogic::bAvailaible = true;
    StepPhysics(3);
    auto* ai = AI(enemy);
    engine::Destroy(ai->ainguvkl->gameObject());
    StepPhysics();
    ai->bRotating = false;             // as an AI that never had one
    for (float scale : {0.5f, 0.f}) {  // real time: slow motion and pause do not stretch it
        engine::Time::timeScale = scale;
        ai->OnHit(0.9f);
        ai->OnHit(0.9f);
        StepPhysics();
        ASSERT_TRUE(ai->toIdle);
        RunSeconds(ai->delayMove - 0.1);
        EXPECT_TRUE(ai->toIdle) << scale;
        RunSeconds(0.2);
        EXPECT_FALSE(ai->toIdle) << scale;
    }
}

TEST_F(AITest, WeaponPingsAreAnsweredByFreeHandsAndAgainAfterTheAIWasSwitchedOff) {
    testkit::LogCapture log;
    auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
    auto* ai = AI(enemy);
    auto* weapon = GameObject::Create("Weapon");
    weapon->transform()->SetPosition({10, 0});
    // No hand can hold a weapon: the ping is logged and ignored.
    PostEvent(EventID::PingWeapon, weapon->transform());
    EXPECT_FALSE(ai->bPing);
    EXPECT_TRUE(log.Has("no hand can hold a weapon"));

    for (BodyID id : {BodyID::HandR, BodyID::HandL}) {
        auto* hand = Limb(enemy, id)->AddComponent<AIPickWeapon>();
        hand->status = InterfaceRef<IWeaponHand>::Find(Limb(enemy, id)->AddComponent<FakeHand>()->gameObject());
        ai->RegisterAIPickWeapon(hand);
    }
    // Trap avoidance switches the AI off and on: it still hears pings afterwards.
    ai->enabled = false;
    EXPECT_FALSE(ai->ListensForWeapons());
    ai->enabled = true;
    EXPECT_TRUE(ai->ListensForWeapons());

    engine::Time::timeScale = 0.5f;  // the first two fetches walk 2 s of game time
    PostEvent(EventID::PingWeapon, weapon->transform());
    EXPECT_TRUE(ai->bPing);
    EXPECT_EQ(ai->player.get(), weapon->transform());
    PostEvent(EventID::PingWeapon, weapon->transform());  // busy: ignored
    EXPECT_EQ(ai->countWpUser, 1);
    RunSeconds(3.9);
    EXPECT_TRUE(ai->bPing);
    RunSeconds(0.2);
    EXPECT_FALSE(ai->bPing);
    EXPECT_NE(ai->player.get(), weapon->transform());
    engine::Time::timeScale = 0;  // a paused fetch walks on forever
    PostEvent(EventID::PingWeapon, weapon->transform());
    RunSeconds(5);
    EXPECT_TRUE(ai->bPing);
    engine::Time::timeScale = 1;
    RunSeconds(2.1);
    EXPECT_FALSE(ai->bPing);
    // The third fetch walks until the weapon is within reach.
    weapon->transform()->SetPosition({1000, 0});
    PostEvent(EventID::PingWeapon, weapon->transform());
    EXPECT_FALSE(ai->bOnlyPick);
    RunSeconds(3);
    EXPECT_TRUE(ai->bPing);
    weapon->transform()->SetPosition(ai->tCenter->Position());
    StepPhysics(2);
    EXPECT_FALSE(ai->bPing);
}

TEST_F(AITest, HandsReachWithTheNearerFreeHandForAtMostFiveSeconds) {
    auto* enemy = Fighter(ClassChar::Enemy, {20, 0});
    auto* manager = enemy->AddComponent<AIPickWeaponManager>();
    FakeHand* grips[2];
    for (int i = 0; i < 2; ++i) {
        auto* limb = Limb(enemy, i == 0 ? BodyID::HandR : BodyID::HandL);
        auto* hand = limb->AddComponent<AIPickWeapon>();
        grips[i] = limb->AddComponent<FakeHand>();
        hand->status = InterfaceRef<IWeaponHand>::Find(limb);
        manager->AddAI(hand);
    }
    testkit::LogCapture log;
    manager->AddAI(Limb(enemy, BodyID::Head)->AddComponent<AIPickWeapon>());
    EXPECT_TRUE(log.Has("a third is ignored"));
    auto* weapon = GameObject::Create("Weapon");
    manager->AIS[0]->transform()->SetPosition({21, 0});
    manager->AIS[1]->transform()->SetPosition({19, 0});
    weapon->transform()->SetPosition({20, 5});
    manager->GoPickNow(weapon->transform());
    EXPECT_EQ(manager->currentIndex, 0);  // equidistant: hand 0
    engine::Time::timeScale = 0.5f;
    RunSeconds(9.9);
    EXPECT_TRUE(manager->bPicking);
    RunSeconds(0.2);
    EXPECT_FALSE(manager->bPicking);
    engine::Time::timeScale = 1;
    grips[0]->picked = true;
    manager->GoPickNow(weapon->transform());
    EXPECT_EQ(manager->currentIndex, 1);  // only hand 1 is free
    grips[1]->picked = true;
    EXPECT_FALSE(manager->CheckAI());
}

TEST(AISweepKeys, OnlyWithDebugKeys) {
    for (bool debugKeys : {false, true}) {
        engine::WorldConfig cfg;
        cfg.debugKeys = debugKeys;
        testkit::GameHarness h(cfg);
        auto* joy = AInguvkl::BuildTemplate()->GetComponent<AInguvkl>();
        h.Step();
        engine::Input::InjectKeyDown("A");
        h.Step(2);
        engine::Input::InjectKeyUp("A");
        EXPECT_EQ(joy->Sweeping(), debugKeys);
        if (debugKeys) {
            EXPECT_GT(joy->ztemp, 0);  // key A turns the other way from the AI's own sweep
        }
    }
}

}  // namespace
