// The object pool's reuse and growth, and the small helpers.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/shell/core/ExtensionUtil.h"
#include "game/shell/core/ObjectPool.h"
#include "support/GameHarness.h"

using namespace game;
using engine::GameObject;

// The pool case follows items through their active flag, which is how the pool tells used from
// free: Current() looks for an inactive item and creates one when all are taken. The helper case
// checks small functions on a hand-built hierarchy.
TEST(ObjectPoolTest, ReusesInactiveAndGrowsWhenExhausted) {
    testkit::GameHarness h;
    engine::Resources::RegisterTemplate("Test/PoolItem", [] { return GameObject::Create("Item"); });
    auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
    pool->path = "Test/PoolItem";
    h.Step();
    ASSERT_EQ(pool->listGo.size(), 3u);
    std::vector<GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        auto* go = pool->Current();
        // Current() does not reserve what it returns: the caller has to activate the item, or the
        // next call may return the same one.
        go->SetActive(true);
        taken.push_back(go);
    }
    GameObject* fourth = pool->Current();
    EXPECT_EQ(pool->listGo.size(), 4u);
    EXPECT_TRUE(std::find(taken.begin(), taken.end(), fourth) == taken.end());
    taken[1]->SetActive(false);
    EXPECT_EQ(pool->Current(), taken[1]);
    engine::Destroy(taken[0]);
    h.Step();
    EXPECT_EQ(pool->Current(), taken[1]);  // destroyed items are dropped, not handed out

    auto* broken = GameObject::Create("Broken")->AddComponent<ObjectPool>();
    broken->path = "Test/NoSuchTemplate";
    h.Step();
    // A path without a template gives null, so callers must check the result.
    EXPECT_EQ(broken->Current(), nullptr);
}

TEST(Helpers, PickARandomLayerChangeAndFollow) {
    testkit::GameHarness h;
    EXPECT_FALSE(ExtensionUtil::PickARandom(std::vector<int>{}));
    std::vector<int> v{4, 5, 6};
    for (int i = 0; i < 50; ++i) {
        int x = *ExtensionUtil::PickARandom(v);
        EXPECT_TRUE(x >= 4 && x <= 6);
    }
    auto* root = GameObject::Create("W");
    auto* child = GameObject::Create("C", root->transform());
    auto* grandchild = GameObject::Create("G", child->transform());
    // The change goes one level down only: the direct child gets 22, the grandchild keeps 0.
    root->AddComponent<ChangeLayer>()->ChangeLayerAll(22);
    EXPECT_EQ(child->layer(), 22);
    EXPECT_EQ(grandchild->layer(), 0);

    auto* target = GameObject::Create("T");
    target->transform()->SetPositionAndRotation({3, 4}, 30);
    auto* f = GameObject::Create("F")->AddComponent<FollowAll>();
    f->target = target->transform();
    h.Step();
    EXPECT_EQ(f->transform()->Position(), engine::Vec2(3, 4));
    EXPECT_FLOAT_EQ(f->transform()->Rotation(), 30);
    // No step follows, because FollowAll would copy the target's position again.
    ExtensionUtil::ResetTransform(f);
    EXPECT_EQ(f->transform()->Position(), engine::Vec2(0, 0));
}
