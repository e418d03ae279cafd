// The attacker's landed-hit hand-back.
#include <gtest/gtest.h>

#include <vector>

#include "game/fighters/hits/CacheAttack.h"
#include "support/GameHarness.h"

using namespace game;

TEST(CacheAttack, OnAttackMarksTheHitAndHandsThePushBack) {
    testkit::GameHarness h;
    auto* at = engine::GameObject::Create("HandR")->AddComponent<CacheAttack>();
    at->OnAttack({1, 0});  // no callback yet: only the mark
    EXPECT_TRUE(at->hited);

    std::vector<engine::Vec2> pushes;
    at->onAttack = [&](engine::Vec2 v) { pushes.push_back(v); };
    // Cleared because the first call left it set; otherwise the next check would pass even if
    // OnAttack skipped the mark when a callback exists.
    at->hited = false;
    at->OnAttack({-4, 0.5f});
    EXPECT_TRUE(at->hited);
    // Fatal on a mismatch, since reading pushes[0] from an empty vector would be undefined.
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0], engine::Vec2(-4, 0.5f));
}
