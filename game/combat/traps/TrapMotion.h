// How a trap moves: a kinematic body that spins at a steady rate and swings back and forth along a line.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class TrapMotion : public engine::Behaviour {
public:
    /// Degrees a second (positive: counter-clockwise).
    float spin = 0;
    /// The swing's reach from the rest position at its ends (world units).
    engine::Vec2 swing{};
    /// Seconds of game time of one swing there and back (no swing when not positive).
    float period = 0;
    /// Where in the swing the trap starts (0..1 of a period).
    float phase = 0;

    /// The offset from the rest position at `t` seconds of game time since the trap started (world units).
    engine::Vec2 SwingAt(float t) const;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody2D> body_;
    engine::Vec2 rest_{};
    float restAngle_ = 0, time_ = 0;
};

}  // namespace game
