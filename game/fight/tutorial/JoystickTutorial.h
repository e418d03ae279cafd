// The first fight's joystick hint on the joystick panel: shown on the manager's "show" until the stick really moves,
// removed for good on "skip".
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class JoystickSetting;

class JoystickTutorial : public engine::Behaviour {
public:
    static constexpr const char* kHint = "Tutorial/panelTutorial";
    /// An axis counts as moved beyond this (strictly).
    static constexpr float kDeadZone = 0.1f;

    engine::Ref<JoystickSetting> joystickSetting;
    engine::Ref<engine::Transform> panelTutorial;

    /// Either axis strictly beyond the dead zone.
    static bool Moved(engine::Vec2 axes);
    /// "skip" removes the hint for good; anything else shows it and watches the stick.
    void ShowJoystick(const std::string& command);

    void Awake() override;
    void Start() override;
    static void RegisterTemplate();

private:
    engine::Routine Watch();
    engine::RoutineHandle watch_;
};

}  // namespace game
