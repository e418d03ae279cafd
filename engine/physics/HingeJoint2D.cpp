// Hinge joint on a Box2D revolute joint: limits and motor in degrees.
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

namespace engine {

// Keeps limits and motor in degrees, as game code sees them, and converts to Box2D's radians on
// the way in and back on the way out, negating when the joint is mirrored. Setters store the value
// first, then update the live joint if there is one. Without one the stored fields wait for
// CreateNative, which reads the same fields, so settings survive a recreation of the Box2D joint.
void HingeJoint2D::B2Limits(float& lower, float& upper) const {
    float lo = std::min(limits_.min, limits_.max) * kDeg2Rad;
    float hi = std::max(limits_.min, limits_.max) * kDeg2Rad;
    // Mirrored, the joint turns the other way round: [lo, hi] becomes [-hi, -lo].
    lower = Mirrored() ? -hi : lo;
    // Limits of -30 and 90 reach Box2D mirrored as -90 and 30; negated without the swap, lower
    // would lie above upper.
    upper = Mirrored() ? -lo : hi;
}

b2Joint* HingeJoint2D::CreateNative(b2World& world, const Frame& f) {
    b2RevoluteJointDef def;
    FillDef(def, f);
    // Mirrored() already reflects f.mirrored: the base sets it before calling.
    def.enableLimit = useLimits_;
    B2Limits(def.lowerAngle, def.upperAngle);
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * kDeg2Rad * Sign();
    def.maxMotorTorque = std::max(0.f, motor_.maxMotorTorque);
    return world.CreateJoint(&def);
}

void HingeJoint2D::SetUseLimits(bool value) {
    useLimits_ = value;
    if (native_) Revolute()->EnableLimit(value);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D degrees) {
    if (!std::isfinite(degrees.min) || !std::isfinite(degrees.max)) return;
    limits_ = degrees;
    if (!native_) return;
    float lo, hi;
    B2Limits(lo, hi);
    Revolute()->SetLimits(lo, hi);
}

void HingeJoint2D::SetUseMotor(bool value) {
    useMotor_ = value;
    if (native_) Revolute()->EnableMotor(value);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) return;
    motor_ = motor;
    if (!native_) return;
    Revolute()->SetMotorSpeed(motor_.motorSpeed * kDeg2Rad * Sign());
    // Only the value handed to Box2D is clamped; Motor() still returns a negative torque as given.
    Revolute()->SetMaxMotorTorque(std::max(0.f, motor_.maxMotorTorque));
}

float HingeJoint2D::JointAngle() const { return native_ ? Revolute()->GetJointAngle() * kRad2Deg * Sign() : 0.f; }

float HingeJoint2D::JointSpeed() const { return native_ ? Revolute()->GetJointSpeed() * kRad2Deg * Sign() : 0.f; }

JointLimitState2D HingeJoint2D::LimitState() const {
    if (!useLimits_ || !native_) return JointLimitState2D::Inactive;
    float slop = b2_angularSlop * kRad2Deg;
    float lo = std::min(limits_.min, limits_.max), hi = std::max(limits_.min, limits_.max);
    // With limits 10 and 13 and a slop of 2, the lower band ends at 12 and the upper starts at 11,
    // so 11.5 would match both.
    if (hi - lo < 2 * slop) return JointLimitState2D::EqualLimits;
    float a = JointAngle();
    if (a <= lo + slop) return JointLimitState2D::LowerLimit;
    if (a >= hi - slop) return JointLimitState2D::UpperLimit;
    return JointLimitState2D::Inactive;
}

}  // namespace engine
