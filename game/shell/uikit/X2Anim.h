// An endless pulse of an object's scale (a button's "press me"): grow by valueS at 0.005 per frame, rest
// 0.25 s of real time, shrink back, rest, and so on while enabled. Built on Scaler.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/uikit/Scaler.h"

namespace game {

class X2Anim : public engine::Behaviour {
public:
    /// The Scaler it adds to its own object on its first enabling.
    engine::Ref<Scaler> scaler;
    /// Phase: false means the next step grows.
    bool b = false;
    /// Amplitude of the pulse (scale units).
    float valueS = 0;
    /// Rest scale: the x scale when the pulse was first enabled.
    float originalS = 1;

    /// Sets the amplitude.
    void SetValueS(float v) { valueS = v; }

    /// Every enabling starts over with a grow step (a step cut short first snaps to its own target).
    void OnEnable() override;
    /// Stops the pulse at once: the scale stays where it is.
    void OnDisable() override;

    /// Scale change per frame of each half.
    static constexpr float kStep = 0.005f;
    /// Real seconds of rest after each half.
    static constexpr float kRest = 0.25f;

private:
    void PulseStep();
    bool recorded_ = false;
    engine::RoutineHandle rest_;
};

}  // namespace game
