// The buff hub: what each receiver gets, refusals while a buff runs, the timed ends in game time, the attack
// receivers that vanish with their limbs, and the hooks through which the hero's parts find the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/items/PropertisContact.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/fighters/seams/PercentBoosts.h"
#include "support/GameHarness.h"

using namespace game;

namespace {

/// A receiver that keeps a value the way the hero's parts do (a boost's end takes back what it added) and logs
/// every number it is given.
struct FakeReceiver : engine::Behaviour {
    float value = 100;
    std::vector<float> got;
    PercentBoosts boosts;
    void Take(float n) {
        got.push_back(n);
        value = boosts.Apply(value, n);
    }
    PropertisContact::Receiver Fn() {
        engine::Ref<FakeReceiver> self(this);
        return [self](float n) {
            if (self) self->Take(n);
        };
    }
};

struct Hub {
    testkit::GameHarness h;
    FightSeams seams;  // the fight the hub and the hero meet in
    PropertisContact* hub = nullptr;
    FakeReceiver *health = nullptr, *shield = nullptr, *speed = nullptr;
    std::vector<FakeReceiver*> limbs;
    std::vector<TypeItem> ended;

    Hub() {
        hub = engine::GameObject::Create("PropertisContact")->AddComponent<PropertisContact>();
        auto* hero = engine::GameObject::Create("Hero");
        health = hero->AddComponent<FakeReceiver>();
        shield = hero->AddComponent<FakeReceiver>();
        speed = hero->AddComponent<FakeReceiver>();
        // The hero's parts register the way they do when they start: through the hooks.
        FightHooks::CallRegisterRestoreHealth(health->Fn());
        FightHooks::CallRegisterActiveShield(shield->Fn());
        HitHooks::CallRegisterUpSpeed(speed->Fn());
        for (int i = 0; i < 3; ++i) {
            auto* limb = engine::GameObject::Create("Limb" + std::to_string(i))->AddComponent<FakeReceiver>();
            HitHooks::CallRegisterUpATK(limb, limb->Fn());
            limbs.push_back(limb);
        }
        hub->RigisterDisableUIItem([this](TypeItem k) { ended.push_back(k); });
        h.Step();
    }
    ~Hub() {
        engine::Time::timeScale = 1;
    }
    /// Frames of 1/60 s of real time until `gameSeconds` of game time have passed at the current scale.
    void Game(double gameSeconds) { h.AdvanceSeconds(gameSeconds / engine::Time::timeScale); }
};

TEST(BuffHub, GrantsWithDefaultsAndGivenNumbers) {
    struct Case {
        const char* name;
        float arg, seconds;
        float expectHealth, expectShield, expectSpeed, expectLimb;
    };
    const Case cases[] = {
        {"defaults", 0, 0, 30, 5, 30, 20}, {"given", 80, 20, 80, 80, 30, 80},  // speed always uses the hub's rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hub f;
        EXPECT_TRUE(f.hub->RestoreHealth(c.arg));
        EXPECT_TRUE(f.hub->ActiveShield(c.arg));
        EXPECT_TRUE(f.hub->UpSpeed());
        EXPECT_TRUE(f.hub->UpATK(c.arg, c.seconds));
        EXPECT_EQ(f.health->got, std::vector<float>{c.expectHealth});
        EXPECT_EQ(f.shield->got, std::vector<float>{c.expectShield});
        EXPECT_EQ(f.speed->got, std::vector<float>{c.expectSpeed});
        for (auto* limb : f.limbs) EXPECT_EQ(limb->got, std::vector<float>{c.expectLimb});
    }
}

TEST(BuffHub, RunningBuffsRefuseAndEndInGameTimeRestoringTheValue) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Hub f;
        engine::Time::timeScale = scale;
        ASSERT_TRUE(f.hub->UpATK(0, 0));
        ASSERT_TRUE(f.hub->UpSpeed());
        ASSERT_TRUE(f.hub->ActiveShield(0));
        f.Game(5);
        // Refused while running: nothing reaches the receivers.
        EXPECT_FALSE(f.hub->UpATK(50, 50));
        EXPECT_FALSE(f.hub->UpSpeed());
        EXPECT_FALSE(f.hub->ActiveShield(3));
        EXPECT_TRUE(f.hub->RestoreHealth(0));  // health is never refused
        EXPECT_EQ(f.limbs[0]->got.size(), 1u);
        EXPECT_EQ(f.shield->got.size(), 1u);
        f.Game(4.9);  // 9.9 s: the speed boost still runs
        EXPECT_EQ(f.speed->got, std::vector<float>{30});
        f.Game(0.2);  // 10.1 s
        EXPECT_EQ(f.speed->got, (std::vector<float>{30, -30}));
        EXPECT_FLOAT_EQ(f.speed->value, 100);  // the end restores exactly what the boost changed
        EXPECT_EQ(f.ended, std::vector<TypeItem>{TypeItem::SPEED});
        f.Game(4.8);  // 14.9 s
        EXPECT_EQ(f.limbs[0]->got.size(), 1u);
        f.Game(0.2);  // 15.1 s: the attack boost of the first grant ends, 15 s after it
        for (auto* limb : f.limbs) {
            EXPECT_EQ(limb->got, (std::vector<float>{20, -20}));
            EXPECT_FLOAT_EQ(limb->value, 100);
        }
        EXPECT_EQ(f.ended, (std::vector<TypeItem>{TypeItem::SPEED, TypeItem::STRENGTH}));
        // The shield has no end of its own: the receiver says when it is over.
        EXPECT_FALSE(f.hub->ActiveShield(0));
        FightHooks::CallResetShield();
        EXPECT_TRUE(f.hub->ActiveShield(0));
        EXPECT_TRUE(f.hub->UpATK(0, 0));  // after its end, a new attack boost is granted
    }
}

TEST(BuffHub, PausedGameHoldsTheEnds) {
    Hub f;
    ASSERT_TRUE(f.hub->UpATK(1, 2));
    engine::Time::timeScale = 0;
    f.h.AdvanceSeconds(10);
    EXPECT_EQ(f.limbs[0]->got.size(), 1u);
    engine::Time::timeScale = 1;
    f.h.AdvanceSeconds(2.1);
    EXPECT_EQ(f.limbs[0]->got, (std::vector<float>{1, -1}));
}

TEST(BuffHub, DestroyedLimbsDropOut) {
    Hub f;
    engine::Destroy(f.limbs[1]->gameObject());
    f.h.Step();
    EXPECT_EQ(f.hub->AttackReceivers(), 2);
    EXPECT_TRUE(f.hub->UpATK(0, 1));
    f.h.AdvanceSeconds(1.1);
    EXPECT_EQ(f.limbs[0]->got, (std::vector<float>{20, -20}));
}

TEST(BuffHub, WithoutReceiversEveryGrantIsRefused) {
    testkit::GameHarness h;
    FightSeams seams;
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<PropertisContact>();
    EXPECT_FALSE(bare->RestoreHealth(0));
    EXPECT_FALSE(bare->ActiveShield(0));
    EXPECT_FALSE(bare->UpSpeed());
    EXPECT_FALSE(bare->UpATK(0, 0));
    EXPECT_FALSE(bare->bActived[1] || bare->bActived[2] || bare->bActived[3]);
}

TEST(BuffHub, TheFirstHubKeepsTheHooksAndItsDestructionClearsThem) {
    Hub f;
    auto* second = engine::GameObject::Create("Second")->AddComponent<PropertisContact>();
    EXPECT_EQ(PropertisContact::Instance.get(), f.hub);
    engine::Destroy(second->gameObject());
    f.h.Step();
    EXPECT_TRUE(f.seams.fight.RegisterRestoreHealth);  // the second hub leaves the first one's hooks alone
    engine::Destroy(f.hub->gameObject());
    f.h.Step();
    EXPECT_FALSE(PropertisContact::Instance);
    const FightSeams& s = f.seams;
    EXPECT_FALSE(s.fight.RegisterRestoreHealth || s.fight.RegisterActiveShield || s.fight.ResetShield ||
                 s.hits.RegisterUpATK || s.hits.RegisterUpSpeed);
}

}  // namespace
