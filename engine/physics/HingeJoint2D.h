// HingeJoint2D: a pin between two bodies, with angle limits and a motor (a Box2D revolute joint).
#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

/// Angle limits in degrees, relative to the rest angle.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
};

/// Motor speed in degrees per second and the largest torque (N*m) it may use.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

enum class JointLimitState2D { Inactive, LowerLimit, UpperLimit, EqualLimits };

/// A hinge. Its angle is the own body's rotation minus the connected body's rotation, measured from the
/// rest angle (that difference when the joint was first made), in degrees.
class HingeJoint2D final : public Joint2D {
public:
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    /// Limits in degrees relative to the rest angle (min above max is swapped).
    JointAngleLimits2D Limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D degrees);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    /// Motor: speed in degrees per second, torque in N*m.
    JointMotor2D Motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);

    /// Joint angle in degrees, relative to the rest angle.
    float JointAngle() const;
    /// Joint speed in degrees per second.
    float JointSpeed() const;
    /// Rest angle (own rotation minus connected rotation when first made), degrees.
    float ReferenceAngle() const { return StoredReferenceAngle(); }
    /// Whether the angle sits at a limit (within Box2D's angular slop of 2 degrees).
    JointLimitState2D LimitState() const;

protected:
    b2Joint* CreateNative(b2World& world, const Frame& frame) override;

private:
    /// Limits in radians as Box2D sees them (sorted, negated and swapped when mirrored).
    void B2Limits(float& lower, float& upper) const;
    b2RevoluteJoint* Revolute() const { return static_cast<b2RevoluteJoint*>(native_); }

    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

}  // namespace engine
