// Custom scroll bar handle.
#include "game/shell/uikit/ScrollBarCustomByMrk.h"

#include <cmath>

namespace game {

// With min -300 and max 0 the bound is -300, so a ratio of 0.5 puts the handle at x -150. A
// non-finite ratio leaves it where it was.
void ScrollBarCustomByMrk::Sync(float ratio) {
    auto* c = content.get();
    if (!c || !std::isfinite(ratio)) return;
    float bound = std::fabs(max) > std::fabs(min) ? max : min;
    c->anchoredPosition = {bound * ratio, 0};
}

}  // namespace game
