// An on/off control: a click flips isOn, tells onValueChanged, and shows or hides its check-mark graphic.
#pragma once
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public PointerClickHandler {
public:
    /// Shown while on, hidden while off.
    Ref<Graphic> graphic;
    /// Called with the new value whenever isOn changes through a click or SetIsOn.
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    /// Changes the value (and the graphic) without telling the listeners.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void UpdateVisuals() override;

private:
    bool isOn_ = true;
};

}  // namespace engine
