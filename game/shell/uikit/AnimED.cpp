// Blinking image.
#include "game/shell/uikit/AnimED.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {
/// Real seconds of tolerance on a due flip, so that a float delay lands on its frame.
constexpr double kClockSlack = 1e-4;
}  // namespace

void AnimED::OnEnable() {
    imgEffect = gameObject()->GetComponent<engine::Image>();
    bActive = true;
    blink_ = StartCoroutine(Blink());
}

void AnimED::OnDisable() { blink_.Stop(); }

engine::Routine AnimED::Blink() {
    // Flips keep to the clock from the enabling on (k x delay), so frame rounding never adds up to a drift.
    const double start = engine::Time::realtimeSinceStartup;
    for (int k = 1;; ++k) {
        const double at = start + double(k) * std::max(double(delay), 0.0);
        co_await engine::WaitUntil{[at] { return engine::Time::realtimeSinceStartup + kClockSlack >= at; }};
        bActive = !bActive;
        if (auto* img = imgEffect.get()) img->enabled = bActive;
    }
}

}  // namespace game
