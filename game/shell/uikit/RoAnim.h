// Spins an object about its own x, y and z axes in real time (it keeps turning while the game is paused).
// The canvas is flat: a turn about x or y shows as the object's height or width folding with the cosine.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RoAnim : public engine::Behaviour {
public:
    /// Degrees about the x, y and z axes.
    struct Euler {
        float x = 0, y = 0, z = 0;
    };
    /// Multiplies every axis's turn.
    float speed = 1;
    /// angle x speed is the turn in degrees per second of real time about each axis.
    Euler angle{};

    void Start() override;
    void Update() override;

private:
    Euler turned_{};
    float baseRotation_ = 0;
    engine::Vec2 baseScale_{1, 1};
};

}  // namespace game
