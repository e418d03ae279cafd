// Trap avoidance: where a fighter flies from a zone, the shrinking delay, the hold and the way back, the AI handed
// back once the line to the player is free, and the guards on zones sensed too early or without their data.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/ai/AISetup.h"
#include "game/fighters/ai/TriggerObject.h"
#include "game/fighters/ai/TriggerObjectCache.h"
#include "support/HitControlKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

class AvoidTest : public HitControlTest {
protected:
    GameObject* enemy = nullptr;
    GameObject* hero = nullptr;
    TriggerObject* avoid = nullptr;
    AIMovement* ai = nullptr;

    AvoidTest() {
        AISetup::Register();
        Floor(-2.6f, 100);
        hero = Fighter(ClassChar::Player, {-30, 0.15f});
        enemy = Fighter(ClassChar::Enemy, {30, 0.15f});
        StepPhysics(2);
        avoid = enemy->GetComponent<TriggerObject>();
        ai = enemy->GetComponent<AIMovement>();
    }
    ~AvoidTest() override {
        AISetup::Unregister();
        engine::Time::timeScale = 1;
    }
    /// A danger zone at `at` (on the layer "Default", tagged as zones are), with or without its data.
    engine::Collider2D* Zone(Vec2 at, float radius = 1, bool withCache = true) {
        auto* go = GameObject::Create("Zone");
        go->tag = TriggerObject::kZoneTag;
        go->SetLayer(engine::Layers::NameToLayer("Default"));
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        if (withCache) go->AddComponent<TriggerObjectCache>()->rangeAvoid = TriggerObjectCache::kZoneRange;
        return c;
    }
};

TEST_F(AvoidTest, FliesVerticallyAwayFromTheZoneTowardTheMiddle) {
    ASSERT_TRUE(avoid && ai);
    EXPECT_EQ(avoid->mono.get(), ai);
    enemy->transform()->SetLocalScale({-1, 1});
    for (auto [zoneY, targetY] : {std::pair{3.f, -9.f}, std::pair{-5.f, 7.f}, std::pair{0.f, -12.f}}) {
        avoid->inTrapp = false;
        avoid->OnTriggerEnter2D(Zone({25, zoneY}));
        EXPECT_TRUE(avoid->inTrapp);
        EXPECT_FLOAT_EQ(avoid->target.y, targetY) << zoneY;
        EXPECT_FLOAT_EQ(avoid->target.x, enemy->transform()->Position().x);
    }
    // A second zone during a manoeuvre changes nothing.
    avoid->OnTriggerEnter2D(Zone({25, 8}));
    EXPECT_FLOAT_EQ(avoid->target.y, -12);
    StepPhysics();
    EXPECT_FALSE(ai->enabled);  // switched off from the frame after the entry
}

TEST_F(AvoidTest, EachManoeuvreStartsSoonerAndTheAIIsBackOnceTheWayIsFree) {
    engine::Time::timeScale = 0.5f;  // the delay is game time
    std::vector<float> delays;
    for (int i = 0; i < 6; ++i) {
        delays.push_back(avoid->timer);
        avoid->OnTriggerEnter2D(Zone({30, 5}));
        // The zone is beside the fighter, not between it and the player: the way is free as soon as it moves.
        if (avoid->timer > 0) {
            RunSeconds(avoid->timer * 2 - 0.05);
            EXPECT_TRUE(avoid->inTrapp) << i;
            EXPECT_FALSE(ai->enabled) << i;
        }
        RunSeconds(0.15);
        EXPECT_FALSE(avoid->inTrapp) << i;
        EXPECT_TRUE(ai->enabled) << i;
        EXPECT_TRUE(ai->ListensForWeapons()) << i;  // the AI still hears weapon pings
    }
    const std::vector<float> expected{1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 1e-4f) << i;
    EXPECT_EQ(avoid->timer, 0);
    // Paused, the delay does not run out.
    engine::Time::timeScale = 0;
    avoid->timer = 0.4f;
    avoid->OnTriggerEnter2D(Zone({30, 5}));
    RunSeconds(2);
    EXPECT_TRUE(avoid->inTrapp);
}

TEST_F(AvoidTest, HoldsWhileBlockedThenFliesBackAndSettles) {
    avoid->timer = 0;
    // A post on the line to the player (not a zone), and a wide zone around everything: the fighter senses it.
    auto* post = GameObject::Create("Post");
    post->SetLayer(engine::Layers::NameToLayer("Default"));
    post->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    auto* wide = Zone({0, 0}, 40);
    StepPhysics(2);
    ASSERT_TRUE(avoid->inTrapp);
    EXPECT_FLOAT_EQ(avoid->target.y, -12);
    ASSERT_TRUE(avoid->Blocked());
    // At the avoidance point it holds 1 s of game time while blocked, then heads back to where it came in.
    int held = 0;
    for (; held < 100 && !avoid->bMoveContinue; ++held) {
        enemy->transform()->SetPosition(avoid->target);
        StepPhysics();
    }
    EXPECT_NEAR(held, 50, 2);
    EXPECT_EQ(avoid->target, avoid->posStart);
    EXPECT_FALSE(ai->enabled);
    // Back at the entry and still blocked: the AI is on again and the settling goes on.
    enemy->transform()->SetPosition(avoid->posStart);
    StepPhysics(3);
    EXPECT_FALSE(avoid->inTrapp);
    EXPECT_TRUE(ai->enabled);
    // A new manoeuvre cancels the settling, which would otherwise hand the AI back in the middle of it once
    // the line to the player shows only the post.
    avoid->timer = 5;
    avoid->OnTriggerEnter2D(Zone({30, 4}));
    StepPhysics();
    engine::Destroy(wide->gameObject());
    RunSeconds(1);
    EXPECT_TRUE(avoid->inTrapp);
    EXPECT_FALSE(ai->enabled);
}

TEST_F(AvoidTest, ZonesWithoutDataOrBeforeThePlayerIsKnownAreIgnored) {
    testkit::LogCapture log;
    avoid->OnTriggerEnter2D(Zone({30, 3}, 1, false));
    EXPECT_FALSE(avoid->inTrapp);
    EXPECT_TRUE(log.Has("has no TriggerObjectCache"));
    avoid->player.reset();
    engine::Destroy(hero);
    StepPhysics();
    avoid->OnTriggerEnter2D(Zone({30, 3}));
    EXPECT_FALSE(avoid->inTrapp);
    EXPECT_TRUE(log.Has("before the player is known"));
    // Colliders that are not zones are ignored without a word.
    auto* other = Zone({30, 3});
    other->gameObject()->tag = "Untagged";
    avoid->OnTriggerEnter2D(other);
    EXPECT_FALSE(avoid->inTrapp);
}

TEST_F(AvoidTest, ARealZoneIsSensedByTheFighterInTheArena) {
    avoid->timer = 0.2f;
    Vec2 at = enemy->transform()->Position() + Vec2{0, 2};
    Zone(at, 1.5f);
    StepPhysics(3);
    EXPECT_TRUE(avoid->inTrapp);
    EXPECT_FLOAT_EQ(avoid->target.y, at.y - 12);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(avoid->timer, 0);  // the manoeuvre ran
}

}  // namespace
