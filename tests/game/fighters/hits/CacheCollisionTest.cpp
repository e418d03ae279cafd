// The clash lock (game time) and the clashed partner's reset (real time).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/fighters/hits/CacheCollision.h"
#include "support/GameHarness.h"

using namespace game;
using engine::Time;

namespace {
CacheCollision* MakeLimb(const char* name) { return engine::GameObject::Create(name)->AddComponent<CacheCollision>(); }
}  // namespace

TEST(CacheCollision, ClashLockLastsAQuarterSecondOfGameTime) {
    testkit::GameHarness h;
    auto* cc = MakeLimb("ArmR");
    h.Step();
    cc->LockClash();
    EXPECT_TRUE(cc->collisioned);
    h.Step(12);  // 0.2 s
    EXPECT_TRUE(cc->collisioned);
    Time::timeScale = 0;  // paused: a whole real second does not release it
    h.AdvanceSeconds(1);
    EXPECT_TRUE(cc->collisioned);
    Time::timeScale = 0.5f;  // slowed: 0.05 s of game time left takes about 0.1 s of real time
    h.Step(4);
    EXPECT_TRUE(cc->collisioned);
    h.Step(4);
    EXPECT_FALSE(cc->collisioned);
    Time::timeScale = 1;

    // A fresh lock after the release gets its whole quarter second again.
    cc->LockClash();
    h.Step(14);
    EXPECT_TRUE(cc->collisioned);
    h.Step(2);
    EXPECT_FALSE(cc->collisioned);
}

TEST(CacheCollision, ClashedPartnerIsPushedAndResetOnRealTime) {
    testkit::GameHarness h;
    auto* cc = MakeLimb("LegR");
    h.Step();
    cc->_OnCollision({1, 0});  // no callback set: nothing to push, nothing breaks
    std::vector<engine::Vec2> pushes;
    cc->onCollision = [&](engine::Vec2 d) { pushes.push_back(d); };
    cc->collisioned = true;
    cc->_OnCollision({0, -1});
    EXPECT_FALSE(cc->collisioned);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0], engine::Vec2(0, -1));

    // The reset runs 0.25 s of real time later, also while the game is paused.
    Time::timeScale = 0;
    cc->collisioned = true;
    h.Step(13);
    EXPECT_TRUE(cc->collisioned);
    h.Step(3);
    EXPECT_FALSE(cc->collisioned);
    Time::timeScale = 1;
}

TEST(CacheCollision, DeactivationDropsAPendingLock) {
    testkit::GameHarness h;
    auto* cc = MakeLimb("ArmL");
    h.Step();
    cc->LockClash();
    cc->enabled = false;  // switching the component off keeps the timer
    EXPECT_TRUE(cc->collisioned);
    cc->enabled = true;
    cc->gameObject()->SetActive(false);  // the release routine stops with the object
    cc->gameObject()->SetActive(true);
    EXPECT_FALSE(cc->collisioned);
    cc->LockClash();
    h.AdvanceSeconds(0.3);
    EXPECT_FALSE(cc->collisioned);
}
