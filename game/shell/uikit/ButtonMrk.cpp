// Pointer button: down, up and enter.
#include "game/shell/uikit/ButtonMrk.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

void ButtonMrk::OnPointerDown(engine::PointerEventData&) { DownClick(); }
void ButtonMrk::OnPointerUp(engine::PointerEventData&) { UpClick(); }
void ButtonMrk::OnPointerEnter(engine::PointerEventData&) { Click(); }

void ButtonMrk::Update() {
    // The event system names the object under the pointer each frame; entering is the step from outside to inside.
    auto* es = engine::EventSystem::Find();
    engine::GameObject* hovered = es ? es->hoveredGameObject() : nullptr;
    bool inside = hovered && (hovered == gameObject() || hovered->transform()->IsChildOf(transform()));
    if (inside && !inside_) {
        inside_ = true;
        engine::PointerEventData e;
        e.position = engine::Input::mousePosition();
        OnPointerEnter(e);
        return;
    }
    inside_ = inside;
}

}  // namespace game
