// Joystick side from the settings.
#include "game/fighters/control/JoystickSetting.h"

#include "engine/core/Log.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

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
