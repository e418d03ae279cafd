// Who collides with whom (layer matrix, groups, ignored pairs) and the scene queries.
#include "PhysicsFixture.h"
#include "engine/core/Layers.h"

using namespace physicstest;

// Checks which bodies collide and what the scene queries find. The filter tests set layers, groups
// or ignored pairs and judge the result by where bodies are after some steps: held up, fallen
// through or pushed apart. The query tests do not step at all. They build a scene and cast rays
// and lines or test circles and points in it, which works because new colliders can be found at
// once, while an object moved afterwards has to be synchronised first.
TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    auto* ground = Ground();
    ground->SetLayer(10);
    auto* a = Ball({-2, 0.6f}, 0.5f, "A");
    a->SetLayer(8);
    auto* b = Ball({2, 0.6f}, 0.5f, "B");
    b->SetLayer(9);
    Physics2D::IgnoreLayerCollision(8, 10);
    // The layers are given in the opposite order here, since the matrix is symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 10));
    // In 30 steps (0.6 s) a free ball falls about 1.8, from 0.6 to roughly -1.2. Had the ground
    // held it, it would rest at 0.5.
    StepPhysics(30);
    EXPECT_LT(a->transform()->Position().y, -1);  // fell through
    EXPECT_NEAR(b->transform()->Position().y, 0.5f, 0.02);

    // Changing the matrix or a layer refilters what is already touching.
    Physics2D::IgnoreLayerCollision(9, 10);
    StepPhysics(30);
    EXPECT_LT(b->transform()->Position().y, -1);
    auto* c = Ball({6, 0.5f}, 0.5f, "C");
    StepPhysics(5);
    // The ball already rests on the ground, so the new layer has to end an existing contact and
    // not just prevent new ones.
    c->SetLayer(8);
    StepPhysics(30);
    EXPECT_LT(c->transform()->Position().y, -1);
}

TEST_F(PhysicsTest, BodiesOfOneGroupNeverCollide) {
    struct Case {
        int groupA, groupB;
        bool collide;
    };
    // Equal groups switch collision off, except for 0, which means no group: two bodies with 0
    // collide as usual.
    for (Case c : {Case{1, 1, false}, Case{1, 2, true}, Case{0, 0, true}}) {
        auto* a = Box({0, 0}, {1, 1}, RigidbodyType2D::Dynamic, "A");
        // The boxes are 1 wide with centres 0.5 apart, so they overlap by half. If they collide,
        // the solver pushes the centres to about 1 apart, past the 0.9 tested below; if not, they
        // stay at 0.5.
        auto* b = Box({0.5f, 0}, {1, 1}, RigidbodyType2D::Dynamic, "B");
        for (auto* go : {a, b}) Rb(go)->SetGravityScale(0);
        Rb(a)->SetCollisionGroup(c.groupA);
        Rb(b)->SetCollisionGroup(c.groupB);
        StepPhysics(10);
        bool pushedApart = b->transform()->Position().x - a->transform()->Position().x > 0.9f;
        EXPECT_EQ(pushedApart, c.collide) << c.groupA << " vs " << c.groupB;
        h.world().DestroyImmediate(a);
        h.world().DestroyImmediate(b);
    }
}

TEST_F(PhysicsTest, IgnoreCollisionBetweenTwoColliders) {
    auto* ground = Ground();
    auto* ball = Ball({0, 0.5f});
    auto* gc = ground->GetComponent<Collider2D>();
    auto* bc = ball->GetComponent<Collider2D>();
    StepPhysics(3);
    Physics2D::IgnoreCollision(bc, gc);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(gc, bc));
    // Ten steps of free fall are about 0.22, which takes the ball from 0.5 to around 0.28.
    StepPhysics(10);
    EXPECT_LT(ball->transform()->Position().y, 0.3f);
    Physics2D::IgnoreCollision(gc, bc, false);
    Rb(ball)->SetPosition({0, 2});
    // SetPosition leaves the velocity alone, so the speed gained while falling through is cleared
    // before the second drop.
    Rb(ball)->SetVelocity({0, 0});
    StepPhysics(40);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02);
    Destroy(ball);
    // Destroy takes effect at the end of the frame, so the pair is looked up only after a step.
    StepPhysics();
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(gc, bc));  // forgotten with the collider
}

TEST_F(PhysicsTest, RaycastReportsTheNearestHit) {
    auto* ground = Ground();
    auto* box = Box({3, 2}, {2, 2}, RigidbodyType2D::Kinematic, "Crate");
    RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -2}, 10);  // any direction length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, ground->transform());
    EXPECT_NEAR(hit.point.y, 0, 1e-5);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    EXPECT_NEAR(hit.distance, 5, 1e-4);
    // The hit is 5 along a ray of length 10. The length 2 of the direction vector must not enter
    // into it.
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-5);
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 4.9f));

    hit = Physics2D::Raycast({-5, 2}, {1, 0});
    EXPECT_EQ(hit.collider, box->GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, Rb(box));
    // The crate is 2 wide around x = 3, so its near face is at 2.
    EXPECT_NEAR(hit.point.x, 2, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, 0}));  // no direction, no hit
}

// Box2D's own ray cast reports no hit for a shape that contains the start point, so such a
// collider needs handling of its own: distance 0, the start as hit point and a normal that points
// back along the ray.
TEST_F(PhysicsTest, RayStartingInsideAColliderHitsItAtZero) {
    auto* crate = Box({0, 0}, {2, 2}, RigidbodyType2D::Static, "Crate");
    auto* far = Box({5, 0}, {1, 1}, RigidbodyType2D::Static, "Far");
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 0.2f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, crate->GetComponent<Collider2D>());
    EXPECT_EQ(hit.fraction, 0);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, Vec2(0.5f, 0.2f));
    EXPECT_EQ(hit.normal, Vec2(-1, 0));
    auto all = Physics2D::RaycastAll({0.5f, 0.2f}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, crate->GetComponent<Collider2D>());
    EXPECT_EQ(all[1].collider, far->GetComponent<Collider2D>());
    // The far box begins at 4.5 and the ray at 0.5.
    EXPECT_NEAR(all[1].distance, 4, 1e-4);
    EXPECT_EQ(Physics2D::Linecast({0.5f, 0.2f}, {0.6f, 0.2f}).collider, crate->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndNamesEachColliderOnce) {
    // The boxes are made out of order, so the sorted result cannot come from the order of
    // creation.
    for (float x : {9.f, 3.f, 6.f}) Box({x, 0}, {1, 1}, RigidbodyType2D::Static, "Box" + std::to_string(int(x)));
    auto* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({12, 0});
    auto* cap = capsule->AddComponent<CapsuleCollider2D>();
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    cap->SetSize({3, 1});
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Box3", "Box6", "Box9", "Capsule"}));
    EXPECT_NEAR(hits.back().distance, 10.5f, 1e-4);  // the capsule's near end
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {5, 0}).collider->gameObject()->name, "Box3");
    // The first box begins at 2.5, and the line ends 0.1 short of it.
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {2.4f, 0}));
}

TEST_F(PhysicsTest, QueriesFilterByLayerAndTriggers) {
    // Along the ray come Hidden (0.25 to 0.75), Zone (1 to 2) and Wall (2.5 to 3.5). Each query
    // below leaves out something nearer, so the collider it returns shows which filter was
    // applied.
    auto* wall = Box({3, 0}, {1, 4}, RigidbodyType2D::Static, "Wall");
    auto* zone = Box({1.5f, 0}, {1, 4}, RigidbodyType2D::Static, "Zone");
    zone->GetComponent<Collider2D>()->SetIsTrigger(true);
    auto* hidden = Box({0.5f, 0}, {0.5f, 4}, RigidbodyType2D::Static, "Hidden");
    hidden->SetLayer(Layers::NameToLayer("Ignore Raycast"));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject(), zone);  // triggers count by default
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::kAllLayers).collider->gameObject(), hidden);
    wall->SetLayer(8);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, 1 << 8).collider->gameObject(), wall);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject(), wall);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
}

TEST_F(PhysicsTest, OverlapCircleAndPoint) {
    auto* a = Ball({0, 0}, 0.5f, "A");
    auto* b = Box({2, 0}, {1, 1}, RigidbodyType2D::Static, "B");
    Ball({10, 0}, 0.5f, "Far");
    // The gap between the two shapes runs from 0.5 to 1.5. Radius 0.6 reaches from 0.4 to 1.6 and
    // touches both, while 0.4 covers only 0.6 to 1.4.
    auto all = Physics2D::OverlapCircleAll({1, 0}, 0.6f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), a->GetComponent<Collider2D>()), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), b->GetComponent<Collider2D>()), all.end());
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.4f), nullptr);  // the gap between them
    EXPECT_NE(Physics2D::OverlapCircle({1, 0}, 0.6f), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0.4f}), b->GetComponent<Collider2D>());
    // The point is about 0.57 from the centre, more than the radius of 0.5.
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}), nullptr);  // outside the circle, inside its box
    EXPECT_TRUE(Physics2D::OverlapCircleAll({1, 0}, 0.6f, 1 << 8).empty());
}

TEST_F(PhysicsTest, SyncTransformsMakesMovedObjectsVisibleToQueries) {
    auto* crate = Box({0, 0}, {1, 1}, RigidbodyType2D::Static, "Crate");
    // This moves only the transform. The physics body stays at the origin until a step or an
    // explicit synchronisation carries the change over.
    crate->transform()->SetPosition({5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);  // queries see the last step
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), crate->GetComponent<Collider2D>());
}
