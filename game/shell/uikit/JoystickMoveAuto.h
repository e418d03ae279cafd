// A tutorial hint's joystick knob that glides back and forth between two points on real time, and shows its
// tap-to-continue button once it has first arrived.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class Mover;

class JoystickMoveAuto : public engine::Behaviour {
public:
    /// The knob that moves (template).
    engine::Ref<engine::Transform> pivot;
    /// Local units per real second.
    float fSpeed = 1;
    /// The mover added to the knob when the widget starts.
    engine::Ref<Mover> mover;
    /// The two local end points of the glide (template).
    engine::Vec2 targetA{}, targetB{};
    /// Shown once, at the first arrival (template).
    engine::Ref<engine::Transform> btnTapToContinue;
    /// Legs started so far.
    int count = 0;
    /// The button has been shown.
    bool bActive = false;

    void Start() override;

private:
    void Leg();
    void Arrived();
};

}  // namespace game
