// The settings controls.
#include "game/screens/settings/SettingControls.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/uikit/LocalPosition.h"

namespace game {

namespace {
// Connects the volume sliders, the on/off toggles and the joystick side marker to the saved
// settings. Each control loads its saved value in Start, writes a change back through SettingData,
// and only then posts ChangeSetting, so a listener that reads the settings sees the new value. The
// toggles go through ReadSwitch and SaveSwitch, while the joystick side is saved only when its
// marker arrives.
bool ReadSwitch(TypeSetting t) {
    switch (t) {
        case TypeSetting::Music:
            return SettingData::OnMusic();
        case TypeSetting::Sound:
            return SettingData::OnSound();
        default:
            return SettingData::OnVibrate();
    }
}

// Everything except Music and Sound lands on vibration, None included, so callers have to turn
// None away first, as Start and Click do.
void SaveSwitch(TypeSetting t, bool on) {
    switch (t) {
        case TypeSetting::Music:
            SettingData::SetOnMusic(on);
            break;
        case TypeSetting::Sound:
            SettingData::SetOnSound(on);
            break;
        default:
            SettingData::SetOnVibrate(on);
            break;
    }
}
}  // namespace

void SliderSimple::Start() {
    if (auto* s = slider.get()) {
        engine::Ref<SliderSimple> self(this);
        listener_ = s->onValueChanged.AddListener([self](float) {
            if (auto* p = self.get()) p->OnChangeValue();
        });
    }
    // Runs after the listener is added, which is harmless because Refresh sets the slider without
    // notifying it.
    Refresh();
}

void SliderSimple::OnDestroy() {
    if (auto* s = slider.get()) s->onValueChanged.RemoveListener(listener_);
}

void SliderSimple::Refresh() {
    if (Type == TypeSetting::Music) curValue = SettingData::VolumeMusic();
    if (Type == TypeSetting::Sound) curValue = SettingData::VolumeSound();
    // A saved 70 puts the slider at 0.7; the cast to float keeps the division from cutting it to
    // 0.
    if (auto* s = slider.get()) s->SetValueWithoutNotify(float(curValue) / maxValue);
    if (auto* t = textCur.get()) t->text = std::to_string(curValue);
}

void SliderSimple::OnChangeValue() {
    fValue = slider ? slider->value() : fValue;
    // Cut toward zero, after allowing for the float step: 0.29 is 29, not 28.99998 cut to 28; 0.999 stays 99.
    curValue = int(std::floor(fValue * maxValue + 1e-3f));
    if (auto* t = textCur.get()) t->text = std::to_string(curValue);
    if (Type == TypeSetting::Sound) SettingData::SetVolumeSound(curValue);
    if (Type == TypeSetting::Music) SettingData::SetVolumeMusic(curValue);
    PostEvent(EventID::ChangeSetting);
}

void ButtonSettingSimple::Start() {
    started_ = true;
    // A toggle inside a slider row takes the row's type over its own; one with no such parent,
    // like the vibration toggle, keeps the type it was given.
    if (auto* parent = transform()->Parent())
        if (auto* row = parent->gameObject()->GetComponent<SliderSimple>()) Type = row->Type;
    if (Type == TypeSetting::None) {
        spdlog::info("ButtonSettingSimple Attack Type");
        return;
    }
    bOn = ReadSwitch(Type);
    Show();
}

void ButtonSettingSimple::Click() {
    if (Type == TypeSetting::None) return;
    bOn = !bOn;
    SaveSwitch(Type, bOn);
    Show();
}

void ButtonSettingSimple::Show() {
    if (auto* o = tOn.get()) o->SetActive(bOn);
    if (auto* o = tOff.get()) o->SetActive(!bOn);
    // Start comes through here as well, so ChangeSetting is also posted once when a toggle first
    // appears, without any press.
    PostEvent(EventID::ChangeSetting);
}

void JoypPosDrag::OnPointerDown(engine::PointerEventData&) {
    if (enabled && cb) cb();
}

void JoyPosCantro::Awake() {
    if (auto* d = drag.get()) {
        engine::Ref<JoyPosCantro> self(this);
        d->SetUp([self] {
            if (auto* p = self.get()) p->Click();
        });
    }
}

void JoyPosCantro::Start() {
    bBlock = false;
    bJoyLeft = SettingData::JoyLeft();
    // The marker is placed at once on the saved side, with no slide.
    if (auto* r = rectRoll.get()) SetLocalPosition(r, listPos[bJoyLeft ? 0 : 1]);
}

void JoyPosCantro::Click() {
    if (bBlock) return;
    // From here to Arrived further presses are dropped, so the side cannot flip twice during one
    // slide.
    bBlock = true;
    bJoyLeft = !bJoyLeft;
    if (auto* d = drag.get()) d->enabled = false;
    engine::Ref<JoyPosCantro> self(this);
    auto arrived = [self] {
        if (auto* p = self.get()) p->Arrived();
    };
    if (auto* m = mover.get())
        m->_Move(listPos[bJoyLeft ? 0 : 1], fSpeed, arrived);
    else
        Arrived();
}

void JoyPosCantro::Arrived() {
    // Saved on arrival: if the control is gone before the marker gets there, the old side stays in
    // the settings.
    SettingData::SetJoyLeft(bJoyLeft);
    PostEvent(EventID::ChangeSetting);
    bBlock = false;
    if (auto* d = drag.get()) d->enabled = true;
}

}  // namespace game
