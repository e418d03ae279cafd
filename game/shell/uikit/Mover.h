// A straight-line move of an object's local position at a set speed in real time, so that it also runs
// while the game is paused; the callback runs one frame after arrival. A new move replaces the running one.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Mover : public engine::Behaviour {
public:
    /// Where the move ends, local position (units of the parent's space; canvas units for UI objects).
    engine::Vec2 localTarget{};
    /// Distance units per second of real time.
    float fSpeed = 0;

    /// Stops the running move (its callback never runs) and moves toward `target` at `speed` units per real
    /// second, the first step at once; `cb` runs once, the frame after arrival. A speed that is not positive
    /// arrives in the first step.
    void _Move(engine::Vec2 target, float speed, std::function<void()> cb = {});

private:
    engine::Routine Move(std::function<void()> cb);
};

}  // namespace game
