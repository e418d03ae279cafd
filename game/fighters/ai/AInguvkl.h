// The enemy AI's virtual joystick: a pivot turned through one full turn, whose arrow gives the direction the
// AI's body turns to while it chases. One per enemy, built from the template "AInguvkl".
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

class AInguvkl : public engine::Behaviour {
public:
    static constexpr const char* kPath = "AInguvkl";
    /// The sweep counts frames at this rate whatever the real frame rate (frames a second).
    static constexpr float kFrameRate = 60;

    /// Degrees added per frame of a sweep.
    float speedRo = 1;
    engine::Ref<engine::Transform> pivot, arrow;
    /// The sweep's start angle and end magnitude (degrees).
    float zMin = 0, zMax = 360;
    /// The current sweep angle (degrees).
    float ztemp = 0;
    /// The current joystick direction (the arrow seen from the pivot, in this object's frame).
    engine::Vec2 joyPos{};
    /// Run once when a sweep ends.
    std::function<void()> cb;

    /// A full clockwise turn (direction -1), then `a`.
    void RotateLeft(std::function<void()> a);
    /// A full counter-clockwise turn (direction +1), then `a`.
    void RotateRight(std::function<void()> a);
    bool Sweeping() const { return sweep_.IsRunning(); }

    /// Builds the template: the pivot at the origin, the arrow one unit above it.
    static engine::GameObject* BuildTemplate();

    void Update() override;

private:
    void StartSweep(float direction);
    engine::Routine _Rotate(float direction);
    void ReadJoystick();
    engine::RoutineHandle sweep_;
};

}  // namespace game
