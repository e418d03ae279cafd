// Button wrapper.
#include "game/shell/uikit/UIButton.h"

#include "engine/core/Transform.h"

namespace game {

// Connects an engine button to one replaceable callback. Validate fills in just the references
// that are still empty, so both Start and Register can call it in either order. Start attaches the
// listener that leads through Click to cb; Register only stores cb, so a later Register needs no
// new listener.
void UIButton::Validate() {
    if (!btn) btn = gameObject()->GetComponent<engine::Button>();
    if (!btn) btn = gameObject()->AddComponent<engine::Button>();
    if (!x2Anim) x2Anim = gameObject()->GetComponent<X2Anim>();
    if (!block)
        for (auto* child : transform()->Children())
            if (child->gameObject()->name == "block") {
                block = child->gameObject();
                break;
            }
}

void UIButton::Start() {
    Validate();
    // Starting again with the same button must not add a second listener, which would run the
    // callback twice per click.
    if (listening_ == btn) return;
    listening_ = btn;
    listener_ = btn->onClick.AddListener([self = engine::Ref<UIButton>(this)] {
        if (auto* b = self.get()) b->Click();
    });
}

void UIButton::OnDestroy() {
    // Uses listening_ rather than btn, because btn is public and may have been changed since the
    // listener was added.
    if (auto* b = listening_.get()) b->onClick.RemoveListener(listener_);
}

void UIButton::Register(std::function<void()> callback) {
    cb = std::move(callback);
    // A screen may register before this component has started: find the parts now.
    Validate();
    btn->transition = engine::SelectableTransition::None;
    if (auto* o = block.get()) o->SetActive(false);
}

void UIButton::Block(bool b) {
    if (auto* button = btn.get()) button->interactable = !b;
    if (auto* o = block.get()) o->SetActive(b);
    // The pulse is disabled as a component, so its object and the button stay visible under the
    // overlay.
    if (auto* pulse = x2Anim.get()) pulse->enabled = !b;
}

void UIButton::Click() {
    if (cb) cb();
}

}  // namespace game
