// The controls of the settings popup: the volume slider, the on/off toggle and the joystick side control.
// Every change is saved at once and announced with ChangeSetting.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/Mover.h"

namespace game {

enum class TypeSetting { None = 0, Music = 1, Sound = 2, Vibrate = 3 };

/// A volume slider (0..1 on the control, 0..100 saved).
class SliderSimple : public engine::Behaviour {
public:
    static constexpr int maxValue = 100;
    TypeSetting Type = TypeSetting::None;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> textCur;
    int curValue = 0;
    float fValue = 0;

    /// A change of the slider's value: shows and saves the volume, then posts ChangeSetting.
    void OnChangeValue();
    /// Shows the saved volume (the slider is set without telling its listeners, so nothing is saved back).
    void Refresh();
    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

/// An on/off toggle of music, sound or vibration.
class ButtonSettingSimple : public engine::Behaviour {
public:
    TypeSetting Type = TypeSetting::None;
    engine::Ref<engine::GameObject> tOn, tOff;
    bool bOn = false;

    void Click();
    void Start() override;

private:
    void Show();
    bool started_ = false;
};

/// The press relay of the joystick side control.
class JoypPosDrag : public engine::Behaviour, public engine::PointerDownHandler {
public:
    std::function<void()> cb;
    void SetUp(std::function<void()> action) { cb = std::move(action); }
    void OnPointerDown(engine::PointerEventData&) override;
};

/// Moves the marker to the left or right side; the side is saved when the marker arrives.
class JoyPosCantro : public engine::Behaviour {
public:
    engine::Ref<JoypPosDrag> drag;
    engine::Ref<Mover> mover;
    /// The marker (moved by its anchored position, canvas units).
    engine::Ref<engine::Transform> rectRoll;
    /// The marker's position for the left side [0] and the right side [1].
    engine::Vec2 listPos[2]{};
    /// The marker's speed, canvas units per real second.
    float fSpeed = 100;
    bool bJoyLeft = true;
    bool bBlock = false;

    void Click();
    void Awake() override;
    void Start() override;

private:
    void Arrived();
};

}  // namespace game
