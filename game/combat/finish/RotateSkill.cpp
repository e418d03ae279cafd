// The spin toward the enemy and its end.
#include "game/combat/finish/RotateSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/finish/CinematicLastHit.h"

namespace game {

// Drives the hero's body at the enemy for a set time, then hands control back. `SetUp` has to come
// first, since it stores the body, the enemy and the turning direction; without an enemy `LastHit`
// does nothing, and `EndLastHit` is then not reached from here. `LastHit` starts `Spin`, which
// ends by calling the `CinematicLastHit` on the same object.
void RotateSkill::SetUp(engine::Transform* enemy) {
    rg2d = GetComponent<engine::Rigidbody2D>();
    _enemy = enemy;
    angle = enemy && enemy->Position().x > transform()->Position().x ? 1.f : -1.f;
}

void RotateSkill::LastHit() {
    if (!_enemy) return;
    StartCoroutine(Spin(_enemy->Position(), duration, fPower));
}

engine::Routine RotateSkill::Spin(engine::Vec2 enemyPosition, float time, float power) {
    // The direction is fixed once, so the push does not follow an enemy that moves during the
    // spin.
    const engine::Vec2 direction = (enemyPosition - transform()->Position()).Normalized();
    while (true) {
        time -= engine::Time::deltaTime;
        if (auto* body = rg2d.get()) {
            body->AddTorque(angle * fSpeed);
            body->AddForce(direction * power);
        }
        co_await engine::NextFrame{};
        // The test comes after the wait, so even a zero duration gives one push. With a duration
        // of 1 and frames of 0.25 s, four frames push before the loop ends.
        if (time <= 0) break;
    }
    if (auto* finish = GetComponent<CinematicLastHit>()) finish->EndLastHit();
}

}  // namespace game
