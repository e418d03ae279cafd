// Rigidbody2D: stepping, the mapping of its settings onto Box2D, forces, moves and transform sync.
#include "PhysicsFixture.h"

using namespace physicstest;

namespace {
constexpr float kDt = Time::kFixedStep;
}

TEST_F(PhysicsTest, BodiesMoveOnlyInFixedStepsAndNeverAtTimeScaleZero) {
    auto* ball = Ball({0, 10});
    h.world().Frame(0.01);  // not yet a fixed step
    EXPECT_FLOAT_EQ(Rb(ball)->Position().y, 10);
    h.world().Frame(0.01);
    // One step from rest: v = g dt, then y += v dt.
    EXPECT_NEAR(Rb(ball)->Velocity().y, -9.81f * kDt, 1e-5);
    EXPECT_NEAR(ball->transform()->Position().y, 10 - 9.81f * kDt * kDt, 1e-5);

    uint64_t steps = Sys().StepCount();
    Vec2 v = Rb(ball)->Velocity();
    float y = ball->transform()->Position().y;
    Time::timeScale = 0;
    h.Step(30);
    EXPECT_EQ(Sys().StepCount(), steps);
    EXPECT_EQ(Rb(ball)->Velocity(), v);
    EXPECT_EQ(ball->transform()->Position().y, y);
    Time::timeScale = 0.5f;
    StepPhysics();
    EXPECT_NEAR(Rb(ball)->Velocity().y, v.y - 9.81f * kDt * 0.5f, 1e-5);  // a step of 0.01 game seconds
}

TEST_F(PhysicsTest, DragIsBox2DDampingPerSecond) {
    struct Case {
        float linearDrag, angularDrag;
    };
    for (Case c : {Case{0, 0}, Case{2, 5}, Case{10, 0.5f}}) {
        auto* go = Ball({0, 0});
        auto* rb = Rb(go);
        rb->SetGravityScale(0);
        rb->SetLinearDrag(c.linearDrag);
        rb->SetAngularDrag(c.angularDrag);
        rb->SetVelocity({10, 0});
        rb->SetAngularVelocity(90);
        StepPhysics();
        EXPECT_NEAR(rb->Velocity().x, 10 / (1 + kDt * c.linearDrag), 1e-4) << c.linearDrag;
        EXPECT_NEAR(rb->AngularVelocity(), 90 / (1 + kDt * c.angularDrag), 1e-3) << c.angularDrag;
        EXPECT_FLOAT_EQ(rb->Body()->GetLinearDamping(), c.linearDrag);
        h.world().DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, AnglesAreDegreesAndAngularVelocityDegreesPerSecond) {
    auto* go = Box({0, 0}, {1, 1});
    auto* rb = Rb(go);
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    rb->SetRotation(30);
    EXPECT_NEAR(rb->Body()->GetAngle(), 30 * kDeg2Rad, 1e-6);
    EXPECT_NEAR(go->transform()->Rotation(), 30, 1e-5);
    rb->SetAngularVelocity(90);
    EXPECT_NEAR(rb->Body()->GetAngularVelocity(), kPi / 2, 1e-6);
    StepPhysics(50);  // one second
    EXPECT_NEAR(rb->Rotation(), 120, 1e-2);
    EXPECT_NEAR(go->transform()->Rotation(), 120, 1e-2);
}

TEST_F(PhysicsTest, SettingGravityScaleWakesTheBody) {
    Ground();
    auto* ball = Ball({0, 0.5f});
    StepPhysics(5);
    Rb(ball)->Sleep();
    ASSERT_TRUE(Rb(ball)->IsSleeping());
    Rb(ball)->SetGravityScale(-1);
    EXPECT_FALSE(Rb(ball)->IsSleeping());
    StepPhysics(10);
    EXPECT_GT(Rb(ball)->Velocity().y, 1);
    EXPECT_GT(ball->transform()->Position().y, 0.6f);
}

TEST_F(PhysicsTest, ExplicitMassSurvivesTypeSwitchesAndColliderChanges) {
    // A 2x2 box has area 4: Box2D alone would give it mass 4 after every reset.
    auto* go = Box({0, 0}, {2, 2});
    auto* rb = Rb(go);
    rb->SetMass(5);
    EXPECT_FLOAT_EQ(rb->Body()->GetMass(), 5);
    EXPECT_NEAR(rb->Inertia(), 5 * (4 + 4) / 12.f, 1e-4);  // the box's inertia scaled to the mass
    for (auto type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, RigidbodyType2D::Static, RigidbodyType2D::Dynamic}) {
        rb->SetBodyType(type);
        if (type == RigidbodyType2D::Dynamic) {
            EXPECT_FLOAT_EQ(rb->Body()->GetMass(), 5);
        }
    }
    rb->SetFreezeRotation(true);
    rb->SetFreezeRotation(false);
    go->AddComponent<CircleCollider2D>()->SetOffset({3, 0});
    EXPECT_FLOAT_EQ(rb->Body()->GetMass(), 5);
    EXPECT_GT(rb->CenterOfMass().x, 0.1f);  // the centre still follows the shapes

    rb->SetCenterOfMass({-1, 0});
    go->GetComponent<BoxCollider2D>()->SetSize({4, 1});
    EXPECT_FLOAT_EQ(rb->Body()->GetMass(), 5);
    EXPECT_NEAR(rb->CenterOfMass().x, -1, 1e-6);

    rb->SetUseAutoMass(true);  // area times density: box 4 + circle pi/4
    EXPECT_NEAR(rb->Mass(), 4 + kPi * 0.25f, 1e-4);
}

TEST_F(PhysicsTest, MovePositionAndRotationLandOnTheTargetInOneStep) {
    struct Case {
        const char* what;
        RigidbodyType2D type;
        bool offsetCentre;
    };
    for (Case c : {Case{"kinematic", RigidbodyType2D::Kinematic, false}, Case{"dynamic", RigidbodyType2D::Dynamic, false},
                   Case{"dynamic, centre of mass off the origin", RigidbodyType2D::Dynamic, true}}) {
        auto* go = Box({1, 1}, {1, 0.5f}, c.type);
        auto* rb = Rb(go);
        rb->SetLinearDrag(3);
        rb->SetAngularDrag(2);
        if (c.offsetCentre) rb->SetCenterOfMass({0.4f, -0.3f});
        rb->SetVelocity({0.5f, 0});
        rb->AddForce({30, 0});
        StepPhysics();
        Vec2 before = rb->Velocity();
        rb->MovePosition({2.2f, 0.4f});
        rb->MoveRotation(40);
        StepPhysics();
        EXPECT_NEAR(rb->Position().x, 2.2f, 1e-4) << c.what;
        EXPECT_NEAR(rb->Position().y, 0.4f, 1e-4) << c.what;
        EXPECT_NEAR(rb->Rotation(), 40, 1e-3) << c.what;
        EXPECT_NEAR(go->transform()->Position().x, 2.2f, 1e-4) << c.what;
        EXPECT_NEAR(rb->Velocity().x, before.x, 1e-4) << c.what;  // the move's velocity is taken back
        EXPECT_NEAR(rb->Velocity().y, before.y, 1e-4) << c.what;
        h.world().DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, ForcesImpulsesAndTorque) {
    auto* go = Box({0, 0}, {1, 1});
    auto* rb = Rb(go);
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    rb->SetMass(2);
    rb->AddForce({10, 0});  // for one step: dv = F / m * dt
    StepPhysics();
    EXPECT_NEAR(rb->Velocity().x, 10 / 2.f * kDt, 1e-5);
    rb->AddForce({0, 4}, ForceMode2D::Impulse);  // at once: dv = J / m
    EXPECT_NEAR(rb->Velocity().y, 2, 1e-5);

    rb->SetVelocity({0, 0});
    rb->SetRotation(90);
    rb->AddRelativeForce({2, 0}, ForceMode2D::Impulse);  // local x is world y after a quarter turn
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-5);
    EXPECT_NEAR(rb->Velocity().y, 1, 1e-5);

    float inertia = rb->Inertia();
    rb->AddTorque(0.5f, ForceMode2D::Impulse);  // torque is in N*m, the reading in degrees per second
    EXPECT_NEAR(rb->AngularVelocity(), 0.5f / inertia * kRad2Deg, 1e-3);
    rb->SetAngularVelocity(0);
    rb->AddForceAtPosition({0, 1}, rb->Position() + Vec2{0.5f, 0}, ForceMode2D::Impulse);
    EXPECT_GT(rb->AngularVelocity(), 1);  // pushed up on the right: turns counter-clockwise
}

TEST_F(PhysicsTest, UnsimulatedAndInactiveBodiesLeaveTheSimulation) {
    Ground();
    auto* ball = Ball({0, 3});
    auto* rb = Rb(ball);
    rb->SetSimulated(false);
    StepPhysics(20);
    EXPECT_FLOAT_EQ(ball->transform()->Position().y, 3);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 20).collider == ball->GetComponent<Collider2D>());
    rb->SetSimulated(true);
    StepPhysics(5);
    EXPECT_LT(ball->transform()->Position().y, 3);

    ball->SetActive(false);
    EXPECT_EQ(rb->Body(), nullptr);
    EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}, 20).collider->gameObject()->name, "Ground");
    ball->transform()->SetPosition({5, 4});
    ball->SetActive(true);
    ASSERT_NE(rb->Body(), nullptr);
    EXPECT_FLOAT_EQ(rb->Position().x, 5);
    EXPECT_EQ(Physics2D::Raycast({5, 10}, {0, -1}, 20).collider, ball->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, ObjectsMadeInABatchJoinPhysicsOnlyAfterTheirAwake) {
    GameObject* go = nullptr;
    {
        World::Batch batch;
        go = GameObject::Create("Late");
        go->transform()->SetPosition({0, 2});
        go->AddComponent<CircleCollider2D>();  // the collider first: it waits for the body below
        go->AddComponent<Rigidbody2D>();
        EXPECT_EQ(Rb(go)->Body(), nullptr);
        EXPECT_FALSE(Physics2D::OverlapPoint({0, 2}));
    }
    ASSERT_NE(Rb(go)->Body(), nullptr);
    EXPECT_EQ(go->GetComponent<Collider2D>()->AttachedRigidbody(), Rb(go));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), go->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, TransformsAndBodiesStayInSync) {
    // Game code moving a transform teleports the body at the next step.
    auto* ball = Ball({0, 5});
    Rb(ball)->SetGravityScale(0);
    StepPhysics();
    ball->transform()->SetPosition({3, 7});
    ball->transform()->SetRotation(45);
    StepPhysics();
    EXPECT_NEAR(Rb(ball)->Position().x, 3, 1e-5);
    EXPECT_NEAR(Rb(ball)->Rotation(), 45, 1e-4);

    // A body below another body: both write their world pose, the parent first.
    auto* parent = Box({0, 10}, {1, 1}, RigidbodyType2D::Dynamic, "Parent");
    auto* child = Box({2, 10}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, "Child", parent->transform());
    Rb(parent)->SetVelocity({1, 0});
    Rb(parent)->SetAngularVelocity(30);
    Rb(child)->SetVelocity({-1, 2});
    StepPhysics(25);
    for (auto* go : {parent, child}) {
        EXPECT_NEAR(go->transform()->Position().x, Rb(go)->Position().x, 1e-4) << go->name;
        EXPECT_NEAR(go->transform()->Position().y, Rb(go)->Position().y, 1e-4) << go->name;
        EXPECT_NEAR(go->transform()->Rotation(), Rb(go)->Rotation(), 1e-3) << go->name;
    }

    // A resting body below a moving one keeps its own place.
    Rb(child)->SetVelocity({0, 0});
    Rb(child)->Sleep();
    Vec2 rest = Rb(child)->Position();
    StepPhysics(5);
    EXPECT_TRUE(Rb(child)->IsSleeping());
    EXPECT_NEAR(child->transform()->Position().x, rest.x, 1e-4);
    EXPECT_NEAR(child->transform()->Position().y, rest.y, 1e-4);

    // A kinematic child rides along with its parent body.
    auto* rider = Box({0, 11}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, "Rider", parent->transform());
    Vec2 local = rider->transform()->LocalPosition();
    StepPhysics(25);
    EXPECT_NEAR(rider->transform()->LocalPosition().x, local.x, 1e-4);
    EXPECT_NEAR(rider->transform()->LocalPosition().y, local.y, 1e-4);
    Vec2 expected = parent->transform()->TransformPoint(local);
    EXPECT_NEAR(Rb(rider)->Position().x, expected.x, 0.05);  // within the one step it lags its parent
    EXPECT_NEAR(Rb(rider)->Position().y, expected.y, 0.05);
    Vec2 pointVelocity = FromB2(Rb(parent)->Body()->GetLinearVelocityFromWorldPoint(ToB2(Rb(rider)->Position())));
    EXPECT_NEAR(Rb(rider)->Velocity().x, pointVelocity.x, 0.05);
}

TEST_F(PhysicsTest, ChangesAfterQuietStepsStillReachTheBodies) {
    // Steps where no transform changes have no pushes to make; whatever changes after them must still reach
    // Box2D at the next step: a resting body moved by game code, a collider whose plain parent moved, a
    // static body carried by a body above it, a child turned kinematic under a moving body.
    auto bodyOf = [&](const Collider2D* c) -> b2Body* {
        for (b2Body* b = Sys().B2World().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(c)) return b;
        return nullptr;
    };
    auto* carrier = Box({0, 5}, {1, 1}, RigidbodyType2D::Dynamic, "Carrier");
    Rb(carrier)->SetGravityScale(0);
    auto* fixed = Box({2, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static, "Fixed", carrier->transform());
    auto* rider = Box({0, 6}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic, "Rider", carrier->transform());
    Rb(rider)->SetGravityScale(0);
    auto* ball = Ball({6, 1});
    Rb(ball)->SetGravityScale(0);
    auto* mover = GameObject::Create("Mover");
    auto* post = GameObject::Create("Post", mover->transform());
    post->transform()->SetLocalPosition({-3, 1});
    auto* postBox = post->AddComponent<BoxCollider2D>();
    auto quiet = [&] {
        for (auto* go : {carrier, rider, ball}) Rb(go)->Sleep();
        StepPhysics(3);
    };
    quiet();

    ball->transform()->SetPosition({7, 2});
    StepPhysics();
    EXPECT_NEAR(Rb(ball)->Position().x, 7, 1e-5);
    EXPECT_NEAR(Rb(ball)->Position().y, 2, 1e-5);

    quiet();
    mover->transform()->SetPosition({1, 1});
    StepPhysics();
    ASSERT_NE(bodyOf(postBox), nullptr);
    EXPECT_NEAR(bodyOf(postBox)->GetPosition().x, -2, 1e-5);
    EXPECT_NEAR(bodyOf(postBox)->GetPosition().y, 2, 1e-5);

    quiet();
    Rb(carrier)->SetVelocity({2, 0});
    StepPhysics(10);
    EXPECT_NEAR(carrier->transform()->Position().x, Rb(carrier)->Position().x, 1e-5);
    EXPECT_GT(Rb(carrier)->Position().x, 0.3f);
    EXPECT_NEAR(Rb(fixed)->Position().x, fixed->transform()->Position().x, 0.1f);  // pushed at each step
    StepPhysics();
    EXPECT_NEAR(Rb(fixed)->Position().x - Rb(carrier)->Position().x, 2, 0.05f);

    quiet();
    Rb(rider)->SetBodyType(RigidbodyType2D::Kinematic);
    Rb(carrier)->SetAngularVelocity(90);
    StepPhysics();
    Vec2 pointVelocity = FromB2(Rb(carrier)->Body()->GetLinearVelocityFromWorldPoint(ToB2(Rb(rider)->Position())));
    EXPECT_GT(std::fabs(pointVelocity.x), 0.5f);
    EXPECT_NEAR(Rb(rider)->Velocity().x, pointVelocity.x, 0.05f);
    EXPECT_NEAR(Rb(rider)->Velocity().y, pointVelocity.y, 0.05f);
}

TEST_F(PhysicsTest, ChangesBesideARidingBodyStillReachTheBodies) {
    // A kinematic body riding on a moving one is pushed at every step, while the rest of the world may be in
    // step with its transforms. Each change below, made after such steps, must still reach Box2D at the
    // next step, wherever it sits in the hierarchy: above a body, on a plain object a body or a collider was
    // moved under, and a change of scale.
    auto bodyOf = [&](const Collider2D* c) -> b2Body* { return c->ShapeCount() ? c->Fixture(0)->GetBody() : nullptr; };
    auto* carrier = Box({0, 5}, {1, 1}, RigidbodyType2D::Dynamic, "Carrier");
    Rb(carrier)->SetGravityScale(0);
    auto* rider = Box({0, 6}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, "Rider", carrier->transform());
    auto* top = GameObject::Create("Top");
    auto* middle = GameObject::Create("Middle", top->transform());
    auto* deep = Ball({10, 10}, 0.5f, "Deep");
    deep->transform()->SetParent(middle->transform());
    auto* loose = Ball({-10, 10}, 0.5f, "Loose");
    auto* post = GameObject::Create("Post");
    post->transform()->SetPosition({-10, -10});
    auto* postBox = post->AddComponent<BoxCollider2D>();
    for (auto* go : {deep, loose}) Rb(go)->SetGravityScale(0);
    auto* unrelated = GameObject::Create("Label");  // moved at every step, like a HUD text or the camera

    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            Rb(carrier)->SetVelocity({1, 0});
            Rb(carrier)->SetAngularVelocity(20);
            unrelated->transform()->SetPosition({float(i), 0});
            StepPhysics();
        }
    };
    auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; };
    GameObject* holder = nullptr;  // a plain object the previous case moved something under
    GameObject* postHolder = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    const Case cases[] = {
        {"a body's own transform", [&] { loose->transform()->SetPosition({-9, 11}); },
         [&] { return near(Rb(loose)->Position(), {-9, 11}); }},
        {"the grandparent of a body", [&] { top->transform()->SetPosition({1, 2}); },
         [&] { return near(Rb(deep)->Position(), {11, 12}) && near(deep->transform()->Position(), {11, 12}); }},
        {"a body moved under a plain object",
         [&] {
             holder = GameObject::Create("Holder");
             loose->transform()->SetParent(holder->transform());
         },
         [&] { return near(Rb(loose)->Position(), {-9, 11}); }},
        {"the plain object a body was moved under", [&] { holder->transform()->SetPosition({0, -3}); },
         [&] { return near(Rb(loose)->Position(), {-9, 8}) && near(loose->transform()->Position(), {-9, 8}); }},
        {"a static collider moved under a plain object",
         [&] {
             postHolder = GameObject::Create("PostHolder");
             post->transform()->SetParent(postHolder->transform());
         },
         [&] { return bodyOf(postBox) && near(FromB2(bodyOf(postBox)->GetPosition()), {-10, -10}); }},
        {"the plain object a static collider was moved under", [&] { postHolder->transform()->SetPosition({4, 0}); },
         [&] { return bodyOf(postBox) && near(FromB2(bodyOf(postBox)->GetPosition()), {-6, -10}); }},
        {"the scale of a body's ancestor", [&] { middle->transform()->SetLocalScale({2, 2}); },
         [&] {
             auto* circle = deep->GetComponent<CircleCollider2D>();
             return circle->ShapeCount() == 1 && std::fabs(circle->Fixture(0)->GetShape()->m_radius - 1) < 1e-5f;
         }},
    };
    for (const Case& c : cases) {
        settle();
        c.change();
        StepPhysics();
        EXPECT_TRUE(c.seen()) << c.what;
        // The rider kept riding meanwhile.
        Vec2 pointVelocity = FromB2(Rb(carrier)->Body()->GetLinearVelocityFromWorldPoint(ToB2(Rb(rider)->Position())));
        EXPECT_NEAR(Rb(rider)->Velocity().x, pointVelocity.x, 0.01f) << c.what;
        EXPECT_NEAR(Rb(rider)->Velocity().y, pointVelocity.y, 0.01f) << c.what;
    }
}
