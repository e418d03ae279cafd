// A tutorial hint's dial that sweeps from its start angle out to a full turn, one way and then the other, with a
// second part following it smoothly; it shows its button as the third sweep starts. The sweep steps once a
// frame, so its length in seconds depends on the frame rate.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class JoystickRotateAuto : public engine::Behaviour {
public:
    /// Game seconds between one sweep and the next.
    static constexpr float kPause = 0.5f;

    /// The dial the sweep turns (template).
    engine::Ref<engine::Transform> pivot;
    /// A second part that follows the dial smoothly (template).
    engine::Ref<engine::Transform> pivotSync;
    /// Shown as the third sweep starts (template).
    engine::Ref<engine::Transform> rectButton;
    /// Degrees added per frame.
    float speedRo = 1;
    /// Follow rate of `pivotSync`, per game second.
    float fSmoothnes = 5;
    /// Start angle of every sweep and, in absolute value, its end angle (degrees).
    float zMin = 0;
    float zMax = 360;
    /// Current angle (degrees).
    float ztemp = 0;
    /// The running sweep turns toward smaller angles.
    bool isLeft = true;
    /// Sweeps finished.
    int count = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// `ztemp` after one step of `speedRo` in `direction` (-1 or +1), clamped as the sweep clamps it.
    float Stepped(float direction) const;

private:
    void StartSweep();
    engine::Routine Sweep();
    engine::RoutineHandle sweep_;
};

}  // namespace game
