// Joystick side from the settings.
#include "game/fighters/control/JoystickSetting.h"

#include "game/shell/saved/SettingData.h"

namespace game {

// Applies the saved joystick side at start; ChangeSetting copies it to isLeft and the panel, and
// can be called again later.
void JoystickSetting::Start() { ChangeSetting(); }

void JoystickSetting::ChangeSetting() {
    isLeft = SettingData::JoyLeft();
    if (joyLeft) joyLeft->gameObject()->SetActive(isLeft);
}

void JoystickSetting::ShowJoy() {
    if (joyLeft) joyLeft->SetAsLastSibling();
}

}  // namespace game
