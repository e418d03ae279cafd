// Turns an object about the screen's normal in game time: it stands still while the game is paused.
#pragma once
#include "engine/core/Component.h"

namespace game {

class Rotater : public engine::Behaviour {
public:
    /// Degrees per second of game time (counter-clockwise).
    float fSpeed = 100;
    void Update() override;
};

}  // namespace game
