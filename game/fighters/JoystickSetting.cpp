// Joystick side from the settings.
#include "game/fighters/JoystickSetting.h"

#include "engine/core/Log.h"
#include "game/shell/SettingData.h"
#include "game/shell/TutorialData.h"

namespace game {

// Applies the saved joystick side by showing or hiding joyLeft, after handing this object to the
// tutorial hook if one is set. The setting is read only in ChangeSetting, so a later change needs
// another call.
void JoystickSetting::Start() {
    if (TutorialData::bStartTutorial()) {
        if (addJoystickTutorial)
            addJoystickTutorial(gameObject());
        else
            engine::Log::WarnOnce("joystick-tutorial", "JoystickSetting: no tutorial joystick hint in this build");
    }
    ChangeSetting();
}

void JoystickSetting::ChangeSetting() {
    isLeft = SettingData::JoyLeft();
    if (joyLeft) joyLeft->gameObject()->SetActive(isLeft);
}

void JoystickSetting::ShowJoy() {
    if (joyLeft) joyLeft->SetAsLastSibling();
}

}  // namespace game
