// Body poses of transforms: the frame kept on each transform must follow every change above it.
#include "PhysicsFixture.h"

using namespace physicstest;

namespace {

/// The chain from the root down to `t`, rebuilt from fresh objects with the same local values: nothing is
/// kept on them yet, so PoseOf on the copy is worked out from scratch.
Transform* FreshCopy(const Transform* t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = t; p; p = p->Parent()) chain.insert(chain.begin(), p);
    Transform* parent = nullptr;
    for (const Transform* level : chain) {
        auto* go = GameObject::Create("Copy", parent);
        go->transform()->SetLocalPosition(level->LocalPosition());
        go->transform()->SetLocalRotation(level->LocalRotation());
        go->transform()->SetLocalScale(level->LocalScale());
        parent = go->transform();
    }
    return parent;
}

}  // namespace

TEST_F(PhysicsTest, KeptFramesFollowEveryChangeAbove) {
    auto* top = GameObject::Create("Top");
    auto* mid = GameObject::Create("Mid", top->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    auto* tip = GameObject::Create("Tip", leaf->transform());
    top->transform()->SetLocalPosition({1, 2});
    mid->transform()->SetLocalPosition({0.5f, -1});
    mid->transform()->SetLocalRotation(20);
    leaf->transform()->SetLocalPosition({0.3f, 0.7f});
    leaf->transform()->SetLocalRotation(-35);
    tip->transform()->SetLocalPosition({0, 0.4f});
    tip->transform()->SetLocalRotation(10);
    auto* other = GameObject::Create("Other");
    other->transform()->SetLocalPosition({-3, 1});
    other->transform()->SetLocalRotation(75);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a parent turned", [&] { mid->transform()->SetLocalRotation(50); }},
        {"the root moved", [&] { top->transform()->SetLocalPosition({-4, 3}); }},
        {"the root turned", [&] { top->transform()->SetLocalRotation(-15); }},
        {"the root mirrored", [&] { top->transform()->SetLocalScale({-1, 1}); }},
        {"a parent mirrored back", [&] { mid->transform()->SetLocalScale({1, -1}); }},
        {"the root unmirrored", [&] { top->transform()->SetLocalScale({1, 1}); }},
        {"a parent taken elsewhere", [&] { leaf->transform()->SetParent(other->transform(), false); }},
        {"the new parent mirrored", [&] { other->transform()->SetLocalScale({-2, 1}); }},
        {"the object's own turn", [&] { tip->transform()->SetLocalRotation(-60); }},
        {"an ancestor made a root", [&] { leaf->transform()->SetParent(nullptr, false); }},
    };
    ParentCache cache;  // kept across the changes, as a step keeps it across its writes
    for (const Case& c : cases) {
        // Everything is looked at before the change, so that what is kept is in use.
        for (auto* go : {mid, leaf, tip}) PoseOf(go->transform());
        SetPose(tip->transform(), PoseOf(tip->transform()).position, PoseOf(tip->transform()).angle, cache);
        c.change();
        for (auto* go : {mid, leaf, tip}) {
            BodyPose kept = PoseOf(go->transform());
            BodyPose fresh = PoseOf(FreshCopy(go->transform()));
            EXPECT_EQ(kept.position, fresh.position) << c.what << ": " << go->name;
            EXPECT_EQ(kept.angle, fresh.angle) << c.what << ": " << go->name;
        }
        // A write through the kept parent matrices lands where it was asked to.
        SetPose(tip->transform(), {2, -1}, 30, cache);
        BodyPose written = PoseOf(tip->transform());
        EXPECT_NEAR(written.position.x, 2, 1e-4) << c.what;
        EXPECT_NEAR(written.position.y, -1, 1e-4) << c.what;
        EXPECT_NEAR(written.angle, 30, 1e-3) << c.what;
    }
}
