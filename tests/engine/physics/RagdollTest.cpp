// A 14-body ragdoll standing on the ground with its upper body falling up: no explosion for 10 s; and the
// same ragdoll steps in our layer exactly as the same bodies do in raw Box2D.
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "support/RagdollSkeleton.h"
#include "support/RawRagdoll.h"

using namespace physicstest;

namespace {

using LimbDef = testkit::LimbDef;
constexpr const auto& kLimbs = testkit::kRagdollLimbs;

}  // namespace

TEST_F(PhysicsTest, RagdollStandsUnderReversedUpperGravity) {
    Ground(0, 40);
    auto* root = GameObject::Create("Fighter");
    root->transform()->SetPosition({0, 2.3f});
    std::vector<GameObject*> limbs;
    std::vector<HingeJoint2D*> hinges;
    for (const LimbDef& s : kLimbs) {
        GameObject* go = limbs.empty() ? root : GameObject::Create(s.name, root->transform());
        go->transform()->SetPosition(s.centre);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetMass(s.mass);
        rb->SetGravityScale(s.gravityScale);
        rb->SetLinearDrag(1);
        rb->SetAngularDrag(2);
        rb->SetCollisionGroup(1);  // a fighter never collides with itself
        auto* cap = go->AddComponent<CapsuleCollider2D>();
        cap->SetSize(s.size);
        cap->SetDirection(s.horizontal ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical);
        if (s.parent >= 0) {
            auto* hinge = go->AddComponent<HingeJoint2D>();
            hinge->SetConnectedBody(Rb(limbs[size_t(s.parent)]));
            hinge->SetAnchor(go->transform()->InverseTransformPoint(s.joint));
            hinge->SetUseLimits(true);
            hinge->SetLimits({s.lo, s.hi});
            hinges.push_back(hinge);
        }
        limbs.push_back(go);
    }
    ASSERT_EQ(limbs.size(), 14u);
    for (auto* hinge : hinges) ASSERT_NE(hinge->Native(), nullptr);

    constexpr float kTolerance = 4;           // degrees beyond a limit Box2D's soft limits may reach
    for (int step = 0; step < 500; ++step) {  // ten simulated seconds
        StepPhysics();
        for (size_t i = 0; i < hinges.size(); ++i) {
            auto lim = hinges[i]->Limits();
            float a = hinges[i]->JointAngle();
            ASSERT_GE(a, lim.min - kTolerance) << hinges[i]->name() << " at step " << step;
            ASSERT_LE(a, lim.max + kTolerance) << hinges[i]->name() << " at step " << step;
        }
        for (auto* go : limbs) {
            Vec2 p = go->transform()->Position();
            ASSERT_TRUE(IsFinite(p)) << go->name;
            ASSERT_GT(p.y, 0) << go->name << " at step " << step;
            ASSERT_LT(Rb(go)->Velocity().Length(), 20) << go->name << " at step " << step;
        }
    }
    // Still standing: feet on the floor, torso close to upright.
    EXPECT_LT(limbs[12]->transform()->Position().y, 0.5f);
    EXPECT_LT(std::fabs(mathf::DeltaAngle(0, Rb(limbs[2])->Rotation())), 20);
    EXPECT_GT(limbs[3]->transform()->Position().y, 4);
}

// Our layer adds nothing to the simulation: no stray wake-up, mass or joint of its own. A lone ragdoll built
// from components and the same bodies built in raw Box2D (support/RawRagdoll.h) move alike step for step,
// are awake in the same steps, and both fall asleep once at rest.
TEST_F(PhysicsTest, LoneRagdollStepsAsTheSameBodiesInRawBox2D) {
    Ground(0, 60);
    auto* root = GameObject::Create("Fighter");
    root->transform()->SetPosition(kLimbs[0].centre);
    std::vector<GameObject*> limbs;
    for (const LimbDef& s : kLimbs) {
        GameObject* go = limbs.empty() ? root : GameObject::Create(s.name, root->transform());
        go->transform()->SetPosition(s.centre);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetMass(s.mass);
        rb->SetGravityScale(s.gravityScale);
        rb->SetLinearDrag(1);
        rb->SetAngularDrag(2);
        rb->SetCollisionGroup(1);
        auto* cap = go->AddComponent<CapsuleCollider2D>();
        cap->SetSize(s.size);
        cap->SetDirection(s.horizontal ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical);
        if (s.parent >= 0) {
            auto* hinge = go->AddComponent<HingeJoint2D>();
            hinge->SetConnectedBody(Rb(limbs[size_t(s.parent)]));
            hinge->SetAnchor(go->transform()->InverseTransformPoint(s.joint));
            hinge->SetUseLimits(true);
            hinge->SetLimits({s.lo, s.hi});
        }
        limbs.push_back(go);
    }
    b2World raw(b2Vec2(0, -9.81f));
    testkit::RawStaticBox(raw, b2Vec2(0, -0.5f), 30, 0.5f);
    std::vector<b2Body*> bodies = testkit::RawRagdoll(raw, b2Vec2(0, 0), 1);

    int rawAsleepAt = -1, oursAsleepAt = -1;
    for (int step = 0; step < 1000; ++step) {  // 20 simulated seconds: both are at rest long before
        StepPhysics();
        raw.Step(Time::kFixedStep, 8, 3);
        int rawAwake = 0, oursAwake = 0;
        for (size_t i = 0; i < limbs.size(); ++i) {
            Rigidbody2D* rb = Rb(limbs[i]);
            const b2Body* b = bodies[i];
            ASSERT_NEAR(rb->Position().x, b->GetPosition().x, 1e-5f) << limbs[i]->name << " at step " << step;
            ASSERT_NEAR(rb->Position().y, b->GetPosition().y, 1e-5f) << limbs[i]->name << " at step " << step;
            ASSERT_NEAR(rb->Rotation() * kDeg2Rad, b->GetAngle(), 1e-5f) << limbs[i]->name << " at step " << step;
            oursAwake += !rb->IsSleeping();
            rawAwake += b->IsAwake();
        }
        ASSERT_EQ(oursAwake, rawAwake) << "at step " << step;
        if (rawAwake == 0 && rawAsleepAt < 0) rawAsleepAt = step;
        if (oursAwake == 0 && oursAsleepAt < 0) oursAsleepAt = step;
    }
    EXPECT_GE(rawAsleepAt, 0);
    EXPECT_EQ(oursAsleepAt, rawAsleepAt);
}
