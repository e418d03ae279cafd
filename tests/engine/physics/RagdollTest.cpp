// A 14-body ragdoll standing on the ground with its upper body falling up: no explosion for 10 s.
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"

using namespace physicstest;

namespace {

struct LimbDef {
    const char* name;
    int parent;   // index of the limb it hangs from (-1: the root)
    Vec2 centre;  // world, feet on y = 0
    Vec2 size;
    bool horizontal;
    Vec2 joint;    // world position of its hinge
    float lo, hi;  // hinge limits, degrees
    float gravityScale, mass;
};

// Root (hips) first; the upper body falls up, the lower body down, like a buoy.
const LimbDef kLimbs[14] = {
    {"Hips", -1, {0, 2.3f}, {0.6f, 0.4f}, true, {}, 0, 0, 1, 2},
    {"TorsoBottom", 0, {0, 2.8f}, {0.5f, 0.8f}, false, {0, 2.45f}, -20, 20, -1, 1.5f},
    {"TorsoTop", 1, {0, 3.7f}, {0.6f, 1}, false, {0, 3.2f}, -15, 15, -1, 1.5f},
    {"Head", 2, {0, 4.55f}, {0.5f, 0.6f}, false, {0, 4.25f}, -30, 30, -1, 1},
    {"ArmL", 2, {-0.4f, 3.65f}, {0.2f, 0.9f}, false, {-0.4f, 4.1f}, -120, 120, -1, 0.5f},
    {"ArmR", 2, {0.4f, 3.65f}, {0.2f, 0.9f}, false, {0.4f, 4.1f}, -120, 120, -1, 0.5f},
    {"HandL", 4, {-0.4f, 3}, {0.18f, 0.4f}, false, {-0.4f, 3.2f}, -60, 60, -1, 0.3f},
    {"HandR", 5, {0.4f, 3}, {0.18f, 0.4f}, false, {0.4f, 3.2f}, -60, 60, -1, 0.3f},
    {"ThighL", 0, {-0.15f, 1.7f}, {0.3f, 1}, false, {-0.15f, 2.2f}, -60, 60, 1, 1.2f},
    {"ThighR", 0, {0.15f, 1.7f}, {0.3f, 1}, false, {0.15f, 2.2f}, -60, 60, 1, 1.2f},
    {"LegL", 8, {-0.15f, 0.7f}, {0.25f, 1}, false, {-0.15f, 1.2f}, -90, 0, 1, 1},
    {"LegR", 9, {0.15f, 0.7f}, {0.25f, 1}, false, {0.15f, 1.2f}, -90, 0, 1, 1},
    {"FootL", 10, {-0.05f, 0.1f}, {0.5f, 0.2f}, true, {-0.15f, 0.2f}, -30, 30, 1, 0.6f},
    {"FootR", 11, {0.25f, 0.1f}, {0.5f, 0.2f}, true, {0.15f, 0.2f}, -30, 30, 1, 0.6f},
};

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
