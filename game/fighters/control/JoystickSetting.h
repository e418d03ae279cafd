// The fight screen's joystick panel: shows the movement joystick on the left exactly when the "JoyLeft" setting
// is on, and brings it to the front for the first-fight tutorial's joystick hint.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class JoystickSetting : public engine::Behaviour {
public:
    /// The movement joystick on the left side (scene reference).
    engine::Ref<engine::Transform> joyLeft;
    /// The "JoyLeft" setting.
    bool isLeft = false;

    /// Moves the left joystick to the front of its panel (last among its siblings).
    void ShowJoy();
    /// Reads the setting again and shows or hides the left joystick.
    void ChangeSetting();

    void Start() override;
};

}  // namespace game
