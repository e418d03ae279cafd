// FixedJoint2D: holds two bodies at a fixed offset and angle, rigidly or as a spring (Box2D weld joint).
#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

/// Keeps the own body at its rest offset and angle from the connected body. With frequency 0 it is
/// rigid; above 0 the angle springs back at that frequency (b2AngularStiffness from the two bodies'
/// inertia), the way a hand grips a weapon.
class FixedJoint2D final : public Joint2D {
public:
    /// Spring frequency in hertz (0: rigid).
    float Frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    /// Damping ratio of the spring (0 none, 1 critical).
    float DampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    /// Rest angle (own rotation minus connected rotation when first made), degrees.
    float ReferenceAngle() const { return StoredReferenceAngle(); }

protected:
    b2Joint* CreateNative(b2World& world, const Frame& frame) override;
    void OnMassChanged() override;

private:
    void ApplySpring();

    float frequency_ = 0;
    float dampingRatio_ = 0;
};

}  // namespace engine
