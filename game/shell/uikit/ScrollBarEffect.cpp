// Scroll bar press effect.
#include "game/shell/uikit/ScrollBarEffect.h"

#include "engine/core/Transform.h"

namespace game {

// Records the handle's resting scale and position once, then derives both the pressed and the
// released look from that record. Since nothing is added to the current values, repeated presses
// do not accumulate. Start has to run before the first press, or the defaults would be used as the
// rest.
void ScrollBarEffect::Start() {
    if (!rect) rect = engine::RectTransform::Of(this);
    originalScale = rect->transform()->LocalScale();
    originalPos = rect->anchoredPosition;
}

void ScrollBarEffect::PointerDown() {
    auto* r = rect.get();
    if (!r) return;
    r->transform()->SetLocalScale(originalScale + engine::Vec2{0, 0.05f});
    r->anchoredPosition = originalPos - engine::Vec2{0, 2};
}

void ScrollBarEffect::PointerUp() {
    auto* r = rect.get();
    if (!r) return;
    r->transform()->SetLocalScale(originalScale);
    r->anchoredPosition = originalPos;
}

}  // namespace game
