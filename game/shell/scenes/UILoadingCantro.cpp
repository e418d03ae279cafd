// The loading panel's wait before its button is usable.
#include "game/shell/scenes/UILoadingCantro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void UILoadingCantro::OnEnable() {
    timer = 0;
    if (auto* b = btn.get()) b->Block(true);
    bCheck = true;
}

void UILoadingCantro::Update() {
    if (!bCheck) return;
    timer += engine::Time::unscaledDeltaTime;
    if (timer <= duration) return;
    bCheck = false;
    if (auto* b = btn.get()) b->Block(false);
}

void UILoadingCantro::Hide() { gameObject()->SetActive(false); }

}  // namespace game
