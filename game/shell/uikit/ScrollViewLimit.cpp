// Clamped scroll container.
#include "game/shell/uikit/ScrollViewLimit.h"

#include <algorithm>
#include <cmath>

namespace game {

void ScrollViewLimit::Start() { x = std::fabs(max) > std::fabs(min) ? max : min; }

void ScrollViewLimit::Update() {
    auto* c = rectContainer.get();
    if (!c) return;
    float lo = std::min(min, max), hi = std::max(min, max);
    float& axis = bY ? c->anchoredPosition.y : c->anchoredPosition.x;
    axis = std::clamp(axis, lo, hi);
    // Bounds of zero leave nothing to scroll: the ratio stays at the start.
    ratio = x != 0 ? axis / x : 0.f;
}

}  // namespace game
