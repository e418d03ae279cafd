// Steady spins and swings of traps.
#include "game/combat/traps/TrapMotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

// Places the body from its rest pose and total elapsed time instead of adding up steps, so errors
// in position do not build up. With phase 0.25 the trap starts at the full swing offset, since
// sin(90 degrees) is 1.
engine::Vec2 TrapMotion::SwingAt(float t) const {
    if (!(period > 0)) return {};
    return swing * std::sin(2 * engine::kPi * (t / period + phase));
}

void TrapMotion::Start() {
    body_ = GetComponent<engine::Rigidbody2D>();
    rest_ = transform()->Position();
    restAngle_ = transform()->Rotation();
}

void TrapMotion::FixedUpdate() {
    if (!body_) return;
    time_ += engine::Time::fixedDeltaTime;
    body_->MovePosition(rest_ + SwingAt(time_));
    body_->MoveRotation(restAngle_ + spin * time_);
}

}  // namespace game
