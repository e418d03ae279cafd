// Control states, the colour tint that shows them, and selection on press.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The order of the tests sets the priority: Disabled beats everything, and Pressed needs the
// pointer both down and inside. Dragging off a held control therefore shows Normal, and coming
// back shows Pressed again.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (targetGraphic) return targetGraphic.get();
    // Components are only ever added after the others: the first graphic stays the first while it lives.
    if (Graphic* g = ownGraphic_.get()) return g;
    Graphic* g = GetComponent<Graphic>();
    ownGraphic_ = g;
    return g;
}

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(this); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    // Set here without waiting for RefreshState, so the tint applied below is already the pressed
    // one.
    pointerInside_ = true;
    if (EventSystem* es = EventSystem::Get()) es->SetSelectedGameObject(gameObject());
    ApplyTint();
}

// Has no IsInteractable check, so a control that was switched off during a press still lets go of
// it.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnEnable() {
    if (EventSystem* es = EventSystem::Get()) es->AddSelectable(this);
    ApplyTint();
    UpdateVisuals();
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled in mid-press does not come back looking pressed.
    pointerDown_ = pointerInside_ = false;
    if (EventSystem* es = EventSystem::Find()) {
        es->RemoveSelectable(this);
        if (es->selectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    // The target may sit on another object that stays visible, so it is returned to an untinted
    // state.
    if (Graphic* g = TargetGraphic()) g->tint = Color::White();
}

// Recomputes hover from the object under the pointer; null means nothing is hovered. Reapplying
// the tint here also picks up fields such as interactable or colors that were changed directly.
void Selectable::RefreshState(GameObject* hovered) {
    pointerInside_ = hovered && hovered->transform()->IsChildOf(transform());
    ApplyTint();
    UpdateVisuals();
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (transition == SelectableTransition::None) {
        // White multiplies to no change, which also wipes a tint left from before the transition
        // was set to None.
        g->tint = Color::White();
        return;
    }
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // Each channel is clamped after scaling, alpha included: 0.784 with a multiplier of 2 would be
    // 1.568 and becomes 1.
    g->tint = {mathf::Clamp01(c.r * m), mathf::Clamp01(c.g * m), mathf::Clamp01(c.b * m), mathf::Clamp01(c.a * m)};
}

}  // namespace engine
