// Hinge and fixed joints: limits and motor in degrees, breaking, recreation, springs and mirroring.
#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"

using namespace physicstest;

namespace {

// Checks hinge and fixed joints against the native Box2D joints behind them. A helper hangs a limb
// on a static root; the tests then set limits, motors, springs or break forces, step the world and
// compare the joint's readings in degrees with the native values in radians and with the bodies'
// positions. A native joint exists only while the joint is enabled and its bodies are active, and
// it is made again from stored settings. The break recorder takes its readings inside the
// callback, because the joint is gone once that frame ends.
struct BreakLog : Behaviour {
    std::vector<Joint2D*> broken;
    bool hadNative = false;
    float force = 0;
    void OnJointBreak2D(Joint2D* j) override {
        broken.push_back(j);
        hadNative = j->Native() != nullptr;
        force = j->ReactionForce().Length();
    }
};

class JointTest : public PhysicsTest {
protected:
    GameObject* root = nullptr;

    /// A static root at the origin with a limb below it: a 0.2 x 1 box hinged at its top end.
    HingeJoint2D* Limb(float restDegrees, Vec2 at = {0, -0.5f}, const std::string& name = "Limb") {
        // The root is made by the first call and shared by later limbs of the same test.
        if (!root) root = Box({0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Static, "Root");
        auto* limb = Box(at, {0.2f, 1}, RigidbodyType2D::Dynamic, name, root->transform());
        // The rotation has to be set before the hinge is added, because the joint takes the limb's
        // angle at its creation as the rest angle from which limits are measured.
        limb->transform()->SetRotation(restDegrees);
        auto* hinge = limb->AddComponent<HingeJoint2D>();
        hinge->SetConnectedBody(Rb(root));
        // The anchor is in the limb's own coordinates. For an unrotated limb at the default place,
        // (0, -0.5) + (0, 0.5) puts the pivot at the root's centre.
        hinge->SetAnchor({0, 0.5f});
        return hinge;
    }
    static float Degrees(float radians) { return radians * kRad2Deg; }
};

}  // namespace

TEST_F(JointTest, HingeLimitsAreDegreesFromTheRestAngle) {
    // Without gravity the motor alone decides which limit the limb ends up at.
    Physics2D::SetGravity({0, 0});
    auto* hinge = Limb(30);
    auto* limb = hinge->gameObject();
    hinge->SetUseLimits(true);
    hinge->SetLimits({-10, 20});
    hinge->SetUseMotor(true);
    EXPECT_FLOAT_EQ(hinge->ReferenceAngle(), 30);
    auto* rev = static_cast<b2RevoluteJoint*>(hinge->Native());
    EXPECT_NEAR(Degrees(rev->GetLowerLimit()), -10, 1e-4);
    EXPECT_NEAR(Degrees(rev->GetUpperLimit()), 20, 1e-4);
    EXPECT_NEAR(hinge->JointAngle(), 0, 1e-4);

    struct Case {
        float speed, jointAngle;
        JointLimitState2D state;
    };
    // The first case turns the limb from 0 to 20, a world rotation of 30 + 20 = 50. The second
    // starts there and goes back to -10, a rotation of 20. Those 30 degrees take a third of a
    // second at full speed, so 100 steps (2 s) are ample.
    for (Case c : {Case{90, 20, JointLimitState2D::UpperLimit}, Case{-90, -10, JointLimitState2D::LowerLimit}}) {
        hinge->SetMotor({c.speed, 1000});
        StepPhysics(100);
        EXPECT_NEAR(hinge->JointAngle(), c.jointAngle, 0.5) << c.speed;
        // Joint angle = limb rotation - connected rotation, measured from the rest angle.
        EXPECT_NEAR(Rb(limb)->Rotation() - Rb(root)->Rotation(), 30 + c.jointAngle, 0.5) << c.speed;
        EXPECT_EQ(hinge->LimitState(), c.state) << c.speed;
    }
}

TEST_F(JointTest, MotorSpeedIsDegreesPerSecond) {
    Physics2D::SetGravity({0, 0});
    auto* hinge = Limb(0);
    hinge->SetUseMotor(true);
    hinge->SetMotor({45, 1000});
    StepPhysics(50);  // one second
    EXPECT_NEAR(hinge->JointAngle(), 45, 1);
    EXPECT_NEAR(hinge->JointSpeed(), 45, 0.5);
    // Body B is the limb. The root is static, so the limb's own angular velocity equals the joint
    // speed, here in radians: 45 degrees are about 0.785.
    EXPECT_NEAR(hinge->Native()->GetBodyB()->GetAngularVelocity(), 45 * kDeg2Rad, 1e-2);
}

TEST_F(JointTest, JointBreaksAfterTheStepItsReactionForceExceedsBreakForce) {
    auto* hinge = Limb(0);
    auto* limb = hinge->gameObject();
    auto* log = limb->AddComponent<BreakLog>();
    Rb(limb)->SetMass(1);
    hinge->SetBreakForce(20);  // its weight, 9.81 N, is not enough
    StepPhysics(10);
    EXPECT_TRUE(log->broken.empty());
    EXPECT_NEAR(hinge->ReactionForce().Length(), 9.81f, 0.5);

    Ref<HingeJoint2D> ref(hinge);
    // Together with the weight this loads the joint with about 110 N for one step, far above the
    // limit of 20.
    Rb(limb)->AddForce({0, -100});
    StepPhysics();
    ASSERT_EQ(log->broken.size(), 1u);
    EXPECT_EQ(log->broken[0], hinge);
    EXPECT_TRUE(log->hadNative);  // told before the joint goes
    EXPECT_GT(log->force, 20);
    EXPECT_FALSE(ref);  // destroyed at the end of that frame
    // Ten steps of free fall are about 0.22, so a drop of more than 0.1 shows that nothing holds
    // the limb any longer.
    float y = limb->transform()->Position().y;
    StepPhysics(10);
    EXPECT_LT(limb->transform()->Position().y, y - 0.1f);  // falls freely
    EXPECT_EQ(log->broken.size(), 1u);
}

TEST_F(JointTest, ABreakForceGivenWhileTheJointIsOffStillBreaksIt) {
    auto* hinge = Limb(0);
    auto* limb = hinge->gameObject();
    auto* log = limb->AddComponent<BreakLog>();
    Rb(limb)->SetMass(1);
    hinge->enabled = false;
    // There is no native joint at this moment, so the value must be kept and also apply to the one
    // made when the hinge is enabled again.
    hinge->SetBreakForce(20);
    hinge->enabled = true;
    StepPhysics(5);
    EXPECT_TRUE(log->broken.empty());
    Rb(limb)->AddForce({0, -100});
    StepPhysics();
    EXPECT_EQ(log->broken.size(), 1u);
}

TEST_F(JointTest, ReenablingRecreatesTheJointFromItsStoredDefinition) {
    Physics2D::SetGravity({0, 0});
    auto* hinge = Limb(10);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-20, 20});
    // Kept for comparison: an anchor worked out anew from the turned limb would lie elsewhere, as
    // turning the limb about its centre moves its top end.
    Vec2 connectedAnchor = hinge->ConnectedAnchor();
    hinge->enabled = false;
    EXPECT_EQ(hinge->Native(), nullptr);
    Rb(hinge->gameObject())->SetRotation(90);  // turned while the joint is off
    hinge->enabled = true;
    ASSERT_NE(hinge->Native(), nullptr);
    EXPECT_FLOAT_EQ(hinge->ReferenceAngle(), 10);  // the rest angle of the first creation
    // The body is at 90 and the stored rest angle is 10. A rest angle taken anew would give a
    // joint angle of 0 and hide that the limit is exceeded.
    EXPECT_NEAR(hinge->JointAngle(), 80, 1e-3);
    EXPECT_EQ(hinge->ConnectedAnchor(), connectedAnchor);
    StepPhysics(50);
    EXPECT_LT(hinge->JointAngle(), 20 + 2.5f);  // the limit pulls it back (Box2D allows 2 degrees of slop)
}

TEST_F(JointTest, FixedJointSpringComesFromFrequencyAndDampingRatio) {
    auto* base = Box({0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Static, "Base");
    auto* bar = Box({1.25f, 0}, {2, 0.2f}, RigidbodyType2D::Dynamic, "Bar");
    auto* weld = bar->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(Rb(base));
    // The bar spans x from 0.25 to 2.25, so this anchor is its left end, right at the edge of the
    // base.
    weld->SetAnchor({-1, 0});
    auto* native = static_cast<b2WeldJoint*>(weld->Native());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetStiffness(), 0);  // frequency 0: rigid
    EXPECT_EQ(native->GetDamping(), 0);
    StepPhysics(50);
    EXPECT_NEAR(Rb(bar)->Rotation(), 0, 0.5);

    // The native pointer is used again below, so the test relies on both setters changing the
    // existing joint instead of replacing it.
    weld->SetFrequency(1);
    weld->SetDampingRatio(0.5f);
    float k = 0, c = 0;
    // Works out the expected spring for 1 Hz and damping ratio 0.5 from the inertia of the two
    // bodies.
    b2AngularStiffness(k, c, 1, 0.5f, native->GetBodyA(), native->GetBodyB());
    EXPECT_FLOAT_EQ(native->GetStiffness(), k);
    EXPECT_FLOAT_EQ(native->GetDamping(), c);
    Rb(bar)->SetMass(4);  // the spring follows the bodies' inertia
    // A heavier bar has more inertia and needs a stiffer spring for the same frequency, so setting
    // the mass has to refresh the native joint too.
    b2AngularStiffness(k, c, 1, 0.5f, native->GetBodyA(), native->GetBodyB());
    EXPECT_FLOAT_EQ(native->GetStiffness(), k);
    StepPhysics(100);
    EXPECT_LT(Rb(bar)->Rotation(), -5);  // the soft grip sags under the bar's weight
}

TEST_F(JointTest, MirroringNegatesTheAnglesAndMirrorsTheAnchors) {
    Physics2D::SetGravity({0, 0});
    auto* hinge = Limb(0, {1, 0});
    hinge->SetAnchor({-0.5f, 0});  // at world (0.5, 0)
    hinge->SetUseLimits(true);
    hinge->SetLimits({10, 40});
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 1000});
    StepPhysics(60);
    EXPECT_NEAR(hinge->JointAngle(), 40, 0.5);

    root->transform()->SetLocalScale({-1, 1});  // the fighter turns round
    StepPhysics();
    auto* rev = static_cast<b2RevoluteJoint*>(hinge->Native());
    EXPECT_TRUE(hinge->Mirrored());
    // Mirroring negates both limits and therefore also swaps them: 10 to 40 becomes -40 to -10.
    // Negation alone would leave the lower limit above the upper one.
    EXPECT_NEAR(Degrees(rev->GetLowerLimit()), -40, 1e-4);
    EXPECT_NEAR(Degrees(rev->GetUpperLimit()), -10, 1e-4);
    EXPECT_NEAR(rev->GetAnchorA().x, -0.5f, 1e-4);  // the pivot mirrored about the root
    EXPECT_NEAR(rev->GetAnchorB().x, -0.5f, 1e-3);
    EXPECT_NEAR(rev->GetAnchorB().y, 0, 1e-3);
    Vec2 limb = Rb(hinge->gameObject())->Position();  // was at the pivot + (0.5, 0) turned by 40 degrees
    // With the pivot at -0.5 and an arm of 0.5 this is about (-0.88, 0.32), the earlier position
    // with x negated.
    EXPECT_NEAR(limb.x, -0.5f - 0.5f * std::cos(40 * kDeg2Rad), 0.02);
    EXPECT_NEAR(limb.y, 0.5f * std::sin(40 * kDeg2Rad), 0.02);
    EXPECT_NEAR(hinge->JointAngle(), 40, 0.5);  // same reading either way round
    StepPhysics(60);
    EXPECT_NEAR(hinge->JointAngle(), 40, 0.5);
    EXPECT_EQ(hinge->LimitState(), JointLimitState2D::UpperLimit);
    EXPECT_NEAR(Rb(hinge->gameObject())->Rotation(), -40, 0.5);  // but it physically turned the other way

    root->transform()->SetLocalScale({1, 1});
    StepPhysics();
    EXPECT_FALSE(hinge->Mirrored());
    EXPECT_NEAR(Degrees(static_cast<b2RevoluteJoint*>(hinge->Native())->GetLowerLimit()), 10, 1e-4);
}

TEST_F(JointTest, JointsWaitForTheirBodiesAndHoldToTheWorldWithoutOne) {
    auto* other = Box({0, 2}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, "Other");
    other->SetActive(false);
    auto* limb = Box({0, 1}, {0.2f, 1}, RigidbodyType2D::Dynamic, "Limb");
    auto* hinge = limb->AddComponent<HingeJoint2D>();
    // The connected body's object is inactive, so the hinge keeps the setting and makes no native
    // joint yet. Activating the object creates it at once, without a step.
    hinge->SetConnectedBody(Rb(other));
    EXPECT_EQ(hinge->Native(), nullptr);
    other->SetActive(true);
    ASSERT_NE(hinge->Native(), nullptr);
    limb->SetActive(false);
    EXPECT_EQ(hinge->Native(), nullptr);
    limb->SetActive(true);
    EXPECT_NE(hinge->Native(), nullptr);

    // No connected body: a pendulum about a point of the world.
    auto* bob = Ball({5, 0}, 0.2f, "Bob");
    auto* pin = bob->AddComponent<HingeJoint2D>();
    // The anchor lies 2 above the bob, which fixes the world point (5, 2). The bob then has to
    // stay at distance 2 from it in each step of the swing.
    pin->SetAnchor({0, 2});
    EXPECT_EQ(pin->ConnectedAnchor(), Vec2(5, 2));
    Rb(bob)->SetVelocity({3, 0});
    for (int i = 0; i < 30; ++i) {
        StepPhysics();
        EXPECT_NEAR(Vec2::Distance(bob->transform()->Position(), {5, 2}), 2, 0.02);
    }
}
