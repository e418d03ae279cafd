// The arm swing's phases.
#include "game/combat/weapons/WeaponPlayerCantro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/body/StatusKv.h"

namespace game {

// Swings one of the hero's arms by driving its shoulder hinge with a motor. AttackNow picks the
// arm, starts the motor at -ATKSpeed and runs _Attack, which waits for the lower limit, halts the
// arm, reverses the motor and starts _AttackRevenue; that waits for the upper limit and switches
// the motor off. The phases share iLeft, and swing_ holds the running phase so that a new attack
// can cancel it.
void WeaponPlayerCantro::Awake() {
    if (!Instance) Instance = this;
}

void WeaponPlayerCantro::OnDestroy() {
    // Destroying a duplicate must not clear the published instance.
    if (Instance.get() == this) Instance = nullptr;
}

void WeaponPlayerCantro::SetMotor(float speed) {
    auto& hinge = hj2ds[size_t(iLeft)];
    if (!hinge) return;
    hinge->SetMotor({speed, kMotorTorque});
    hinge->SetUseMotor(true);
}

void WeaponPlayerCantro::AttackNow() {
    // A defeated or destroyed target is no target: the right arm swings.
    engine::Transform* aim = target.get();
    if (aim)
        if (auto* kv = aim->gameObject()->GetComponent<StatusKv>(); kv && kv->bOver) aim = nullptr;
    iLeft = 1;
    if (aim && hj2ds[0] && hj2ds[1]) {
        float left = engine::Vec2::Distance(hj2ds[0]->transform()->Position(), aim->Position());
        float right = engine::Vec2::Distance(hj2ds[1]->transform()->Position(), aim->Position());
        // A tie goes to the right arm: distances 3 and 3 give 1.
        iLeft = left < right ? 0 : 1;
    } else if (!hj2ds[1] && hj2ds[0]) {
        iLeft = 0;
    }
    if (!hj2ds[size_t(iLeft)]) return;
    // Otherwise the earlier swing's coroutine would later reverse or switch off the motor under
    // the new one.
    StopCoroutine(swing_);
    SetMotor(-ATKSpeed);
    swing_ = StartCoroutine(_Attack());
}

engine::Routine WeaponPlayerCantro::_Attack() {
    float timer = 0;
    while (true) {
        timer += engine::Time::deltaTime;
        // Looked up again each frame, because the hinge may be gone after a wait.
        auto& hinge = hj2ds[size_t(iLeft)];
        if (!hinge) co_return;
        // An arm that already rests at the limit would otherwise end the phase at once.
        bool atLimit = timer >= kMinPhaseSeconds && hinge->LimitState() == engine::JointLimitState2D::LowerLimit;
        if (atLimit || timer >= kMaxPhaseSeconds) break;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    auto& hinge = hj2ds[size_t(iLeft)];
    if (!hinge) co_return;
    if (auto* arm = hinge->AttachedRigidbody()) {
        // Clears the downswing's momentum, so the return starts from rest.
        arm->SetVelocity({});
        arm->SetAngularVelocity(0);
    }
    SetMotor(ATKSpeed);
    // Stored in swing_ so that a new attack can stop the return phase as well.
    swing_ = StartCoroutine(_AttackRevenue());
}

engine::Routine WeaponPlayerCantro::_AttackRevenue() {
    float timer = 0;
    while (true) {
        timer += engine::Time::deltaTime;
        auto& hinge = hj2ds[size_t(iLeft)];
        if (!hinge) co_return;
        bool atLimit = timer >= kMinPhaseSeconds && hinge->LimitState() == engine::JointLimitState2D::UpperLimit;
        // The time cap keeps a blocked arm from being driven forever.
        if (atLimit || timer >= kMaxPhaseSeconds) break;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (auto& hinge = hj2ds[size_t(iLeft)]) hinge->SetUseMotor(false);
}

}  // namespace game
