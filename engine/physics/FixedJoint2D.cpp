// Fixed joint on a Box2D weld joint: frequency and damping ratio through b2AngularStiffness.
#include "engine/physics/FixedJoint2D.h"

namespace engine {

b2Joint* FixedJoint2D::CreateNative(b2World& world, const Frame& f) {
    b2WeldJointDef def;
    FillDef(def, f);
    def.stiffness = 0;
    def.damping = 0;
    if (frequency_ > 0) b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, f.bodyA, f.bodyB);
    return world.CreateJoint(&def);
}

void FixedJoint2D::ApplySpring() {
    if (!native_) return;
    auto* weld = static_cast<b2WeldJoint*>(native_);
    float stiffness = 0, damping = 0;
    if (frequency_ > 0)
        b2AngularStiffness(stiffness, damping, frequency_, dampingRatio_, native_->GetBodyA(), native_->GetBodyB());
    weld->SetStiffness(stiffness);
    weld->SetDamping(damping);
    native_->GetBodyA()->SetAwake(true);  // a sleeping pair would not feel the new spring
    native_->GetBodyB()->SetAwake(true);
}

void FixedJoint2D::OnMassChanged() { ApplySpring(); }

void FixedJoint2D::SetFrequency(float hertz) {
    if (!std::isfinite(hertz)) return;
    frequency_ = std::max(0.f, hertz);
    ApplySpring();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
    if (!std::isfinite(ratio)) return;
    dampingRatio_ = std::max(0.f, ratio);
    ApplySpring();
}

}  // namespace engine
