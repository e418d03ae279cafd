// Two-frame animation.
#include "game/shell/uikit/AnimHand.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void AnimHand::Apply() {
    if (rects.size() > 0 && rects[0]) rects[0]->SetActive(bShow);
    if (rects.size() > 1 && rects[1]) rects[1]->SetActive(!bShow);
}

void AnimHand::Start() {
    bShow = true;
    Apply();
    swap_ = StartCoroutine(Swap());
}

void AnimHand::OnDisable() { swap_.Stop(); }

engine::Routine AnimHand::Swap() {
    // Swaps keep to the clock from the start on (k x fDelay), without drift from frame rounding.
    const double start = engine::Time::realtimeSinceStartup;
    for (int k = 1;; ++k) {
        const double at = start + double(k) * std::max(double(fDelay), 0.0);
        co_await engine::WaitUntil{[at] { return engine::Time::realtimeSinceStartup + 1e-4 >= at; }};
        bShow = !bShow;
        Apply();
    }
}

}  // namespace game
