// The player's arm swing: drives one shoulder hinge of the hero with its motor down to the hinge's lower limit
// and back up to its upper limit, using the arm nearer to the enemy the swing aims at.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

class WeaponPlayerCantro : public engine::Behaviour {
public:
    /// Game seconds a swing phase runs before the hinge's limit counts.
    static constexpr float kMinPhaseSeconds = 0.1f;
    /// Game seconds after which a phase ends even when its limit was never reached.
    static constexpr float kMaxPhaseSeconds = 1.f;
    static constexpr float kMotorTorque = 10000.f;

    static inline engine::Ref<WeaponPlayerCantro> Instance;
    /// The shoulder hinges: 0 of the left upper arm, 1 of the right.
    std::array<engine::Ref<engine::HingeJoint2D>, 2> hj2ds;
    /// The enemy the swing aims at (each enemy's AI sets itself when it starts).
    engine::Ref<engine::Transform> target;
    /// The arm that swings (0 left, 1 right).
    int iLeft = 1;
    /// Motor speed of the swing, degrees per second.
    float ATKSpeed = 600;

    void RegisterLeft(engine::HingeJoint2D* hinge) { hj2ds[0] = hinge; }
    void RegisterRight(engine::HingeJoint2D* hinge) { hj2ds[1] = hinge; }
    void Attack() { AttackNow(); }
    void AttackNow();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine _Attack();
    engine::Routine _AttackRevenue();
    void SetMotor(float speed);
    engine::RoutineHandle swing_;
};

}  // namespace game
