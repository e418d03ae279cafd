// Toggle value, notification and check-mark visibility.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

// Holds an on/off value; clicks go through SetIsOn, which ignores unchanged values and updates the
// graphic before calling listeners.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateVisuals();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
    // Without a graphic, only the value changes.
    if (Graphic* g = graphic.get()) g->visibility = isOn_ ? 1.f : 0.f;
}

}  // namespace engine
