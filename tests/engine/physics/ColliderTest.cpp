// Colliders: their Box2D shapes, which body they attach to, scale and mirror rebuilds, materials.
#include "PhysicsFixture.h"

using namespace physicstest;

namespace {

b2Vec2 CircleCentre(b2Fixture* f) { return static_cast<b2CircleShape*>(f->GetShape())->m_p; }

int CountShapes(Collider2D* c, b2Shape::Type type) {
    int n = 0;
    for (int i = 0; i < c->ShapeCount(); ++i) n += c->Fixture(i)->GetType() == type ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(PhysicsTest, CapsuleIsOneShapeWithItsOwnOutline) {
    struct Case {
        CapsuleDirection2D dir;
        Vec2 size;
        b2Shape::Type type;  // a bar with rounded ends, or a circle when it is no longer than wide
        float radius;
    };
    for (Case c : {Case{CapsuleDirection2D::Vertical, {1, 3}, b2Shape::e_polygon, 0.5f},
                   Case{CapsuleDirection2D::Horizontal, {4, 1}, b2Shape::e_polygon, 0.5f},
                   Case{CapsuleDirection2D::Vertical, {2, 1.5f}, b2Shape::e_circle, 1}}) {
        auto* go = GameObject::Create("Capsule");
        go->AddComponent<Rigidbody2D>();
        auto* cap = go->AddComponent<CapsuleCollider2D>();
        cap->SetDirection(c.dir);
        cap->SetSize(c.size);
        ASSERT_EQ(cap->ShapeCount(), 1);
        EXPECT_EQ(CountShapes(cap, c.type), 1);
        if (c.type == b2Shape::e_circle) {
            EXPECT_NEAR(cap->Fixture(0)->GetShape()->m_radius, c.radius, 1e-6);
        }
        // Its outline: the tip and the sides are the capsule's, the rounded ends close to the circle.
        bool vertical = c.dir == CapsuleDirection2D::Vertical;
        Vec2 along = vertical ? Vec2{0, 1} : Vec2{1, 0}, across{along.y, along.x};
        float reach = c.type == b2Shape::e_polygon ? std::max(c.size.x, c.size.y) / 2 : c.radius;
        Vec2 endCentre = along * (reach - c.radius);
        Vec2 diagonal = (along + across).Normalized();
        for (auto [point, inside] : {std::pair{along * (reach - 0.01f), true}, std::pair{along * (reach + 0.02f), false},
                                     std::pair{across * (c.radius - 0.01f), true}, std::pair{across * (c.radius + 0.02f), false},
                                     std::pair{endCentre + diagonal * (c.radius * 0.9f), true},
                                     std::pair{endCentre + diagonal * (c.radius * 1.05f), false}})
            EXPECT_EQ(Physics2D::OverlapPoint(point) == cap, inside) << point.x << ", " << point.y;
        h.world().DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, CollidersAttachToTheNearestBodyElseStatic) {
    auto* root = Box({0, 5}, {1, 1}, RigidbodyType2D::Dynamic, "Root");
    auto* part = GameObject::Create("Part", root->transform());
    part->transform()->SetLocalPosition({2, 0});
    auto* partCollider = part->AddComponent<CircleCollider2D>();
    EXPECT_EQ(partCollider->AttachedRigidbody(), Rb(root));
    EXPECT_EQ(partCollider->Fixture(0)->GetBody(), Rb(root)->Body());
    EXPECT_NEAR(CircleCentre(partCollider->Fixture(0)).x, 2, 1e-5);  // placed in the root body's frame

    // A collider without a body is static; a body added later takes it over.
    auto* lone = GameObject::Create("Lone");
    auto* loneCollider = lone->AddComponent<BoxCollider2D>();
    EXPECT_EQ(loneCollider->AttachedRigidbody(), nullptr);
    EXPECT_EQ(loneCollider->Fixture(0)->GetBody()->GetType(), b2_staticBody);
    auto* rb = lone->AddComponent<Rigidbody2D>();
    EXPECT_EQ(loneCollider->AttachedRigidbody(), rb);
    EXPECT_EQ(loneCollider->Fixture(0)->GetBody(), rb->Body());

    // Its own body gone (the component only), the part falls back to the next body up, or to static.
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* midRb = mid->AddComponent<Rigidbody2D>();
    partCollider->transform()->SetParent(mid->transform());
    partCollider->enabled = false;
    partCollider->enabled = true;  // attachment is looked up when the collider is enabled
    EXPECT_EQ(partCollider->AttachedRigidbody(), midRb);
    Destroy(midRb);
    StepPhysics(2);
    EXPECT_EQ(partCollider->AttachedRigidbody(), Rb(root));
    EXPECT_EQ(partCollider->Fixture(0)->GetBody(), Rb(root)->Body());
}

TEST_F(PhysicsTest, ScaleChangesRebuildShapesAndMirror) {
    auto* go = Box({0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* box = go->GetComponent<BoxCollider2D>();
    box->SetOffset({1, 0});
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    circle->SetOffset({0, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), box);

    go->transform()->SetLocalScale({-1, 1});  // mirrored: the offset goes to the other side
    StepPhysics();
    EXPECT_EQ(Physics2D::OverlapPoint({-1.4f, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), nullptr);

    go->transform()->SetLocalScale({2, 3});  // sizes scale per axis, a circle by the larger factor
    StepPhysics();
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 1.4f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({3.1f, 0}), nullptr);
    EXPECT_NEAR(circle->Fixture(0)->GetShape()->m_radius, 0.75f, 1e-6);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 6.7f}), circle);

    // A static collider (no body) rebuilds the same way.
    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({10, 0});
    auto* wallBox = wall->AddComponent<BoxCollider2D>();
    wallBox->SetOffset({1, 0});
    wall->transform()->SetLocalScale({-2, 1});
    StepPhysics();
    EXPECT_EQ(Physics2D::OverlapPoint({10 - 2.9f, 0}), wallBox);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), nullptr);
}

TEST_F(PhysicsTest, MirroredHierarchyTurnsTheWayItIsDrawn) {
    // A body below a mirrored parent: its shape must stay where the transform draws it while it turns.
    auto* root = GameObject::Create("Root");
    root->transform()->SetLocalScale({-1, 1});
    auto* limb = GameObject::Create("Limb", root->transform());
    limb->transform()->SetLocalPosition({1, 0});
    limb->transform()->SetLocalRotation(30);
    auto* rb = limb->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    auto* box = limb->AddComponent<BoxCollider2D>();
    box->SetSize({0.2f, 0.2f});
    box->SetOffset({1, 0});
    rb->SetAngularVelocity(45);
    for (int i = 0; i < 3; ++i) {
        Vec2 drawn = limb->transform()->TransformPoint({1, 0});
        EXPECT_EQ(Physics2D::OverlapPoint(drawn), box) << "step " << i;
        b2Vec2 centre =
            box->Fixture(0)->GetBody()->GetWorldPoint(static_cast<b2PolygonShape*>(box->Fixture(0)->GetShape())->m_centroid);
        EXPECT_NEAR(centre.x, drawn.x, 1e-4);
        EXPECT_NEAR(centre.y, drawn.y, 1e-4);
        StepPhysics(10);
    }
    EXPECT_NEAR(rb->Rotation(), -30 + 45 * 0.6f, 1e-2);  // drawn at -30 degrees, turning counter-clockwise
}

TEST_F(PhysicsTest, MaterialsSetFrictionAndBounciness) {
    Ground();
    auto* bouncy = Ball({-5, 3}, 0.5f, "Bouncy");
    bouncy->GetComponent<Collider2D>()->SetSharedMaterial({0.4f, 1});
    auto* dull = Ball({5, 3}, 0.5f, "Dull");
    dull->GetComponent<Collider2D>()->SetSharedMaterial({0.4f, 0});
    float highest = 0;
    StepPhysics(40);  // both have landed
    for (int i = 0; i < 40; ++i) {
        StepPhysics();
        highest = std::max(highest, bouncy->transform()->Position().y);
    }
    EXPECT_GT(highest, 2.5f);
    EXPECT_LT(dull->transform()->Position().y, 0.55f);

    // Sliding boxes: no friction keeps the speed, high friction stops it.
    auto* ice = Box({-10, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, "Ice");
    auto* glue = Box({10, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, "Glue");
    ice->GetComponent<Collider2D>()->SetSharedMaterial({0, 0});
    glue->GetComponent<Collider2D>()->SetSharedMaterial({1, 0});
    Rb(ice)->SetVelocity({3, 0});
    Rb(glue)->SetVelocity({3, 0});
    StepPhysics(50);
    EXPECT_NEAR(Rb(ice)->Velocity().x, 3, 0.05);
    EXPECT_NEAR(Rb(glue)->Velocity().x, 0, 1e-3);
}

TEST_F(PhysicsTest, DisabledColliderNoLongerCollides) {
    Ground();
    auto* ball = Ball({0, 0.5f});
    StepPhysics(20);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02);
    ball->GetComponent<Collider2D>()->enabled = false;
    StepPhysics(20);
    EXPECT_LT(ball->transform()->Position().y, 0);
    ball->GetComponent<Collider2D>()->enabled = true;
    EXPECT_EQ(ball->GetComponent<Collider2D>()->ShapeCount(), 1);
}

// Caches of fixtures (the player's ground casts keep theirs) rely on the fixture revision: it moves on every
// change to which fixtures exist or to a collider's layer, and stays put while bodies only move.
TEST_F(PhysicsTest, FixtureRevisionMovesWithEveryFixtureOrLayerChange) {
    GameObject* ball = Ball({0, 5});
    GameObject* ledge = Box({3, 1}, {2, 0.5f}, RigidbodyType2D::Static, "Ledge");
    StepPhysics();
    auto* collider = ball->GetComponent<CircleCollider2D>();
    const struct {
        const char* change;
        std::function<void()> apply;
        bool moves;
    } cases[] = {
        {"a step of a falling body", [&] { StepPhysics(); }, false},
        {"a body moved by hand", [&] { ball->transform()->SetPosition({1, 6}); StepPhysics(); }, false},
        {"a collider added", [&] { GameObject::Create("Post")->AddComponent<BoxCollider2D>(); }, true},
        {"a layer change", [&] { ledge->SetLayer(3); }, true},
        {"a shape rebuilt", [&] { collider->SetRadius(0.75f); }, true},
        {"a trigger set", [&] { collider->SetIsTrigger(true); }, true},
        {"a collider disabled", [&] { collider->enabled = false; }, true},
        {"a collider enabled", [&] { collider->enabled = true; }, true},
        {"an object made inactive", [&] { ball->SetActive(false); }, true},
        {"an object made active", [&] { ball->SetActive(true); }, true},
        {"a body removed", [&] { h.world().DestroyImmediate(ball->GetComponent<Rigidbody2D>()); }, true},
        {"an object destroyed", [&] { engine::Destroy(ledge); StepPhysics(); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t before = Sys().FixtureRevision();
        c.apply();
        EXPECT_EQ(Sys().FixtureRevision() != before, c.moves);
    }
}
