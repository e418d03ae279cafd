// Value tween.
#include "game/shell/uikit/Fader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {
/// Real seconds of a fade left over by rounding that count as its end.
constexpr float kEndSlack = 1e-5f;
}  // namespace

void Fader::Fade(ByteCallback cb, float from, float to, float duration) {
    StopAllCoroutines();
    if (!gameObject()->activeSelf()) return;
    StartCoroutine(Run(std::move(cb), from, to, duration, {}));
}

void Fader::Fade(ByteCallback cb, float from, float to, float duration, std::function<void()> Complete) {
    StopAllCoroutines();
    StartCoroutine(Run(std::move(cb), from, to, duration, std::move(Complete)));
}

engine::Routine Fader::Run(ByteCallback cb, float from, float to, float duration, std::function<void()> complete) {
    float dir = from > to ? -1.f : 1.f;
    float span = std::fabs(to - from);
    float total = duration, remaining = duration;
    bool finished = false;
    for (;;) {
        if (finished) {
            auto c = std::move(complete);
            if (c) c();
            co_return;
        }
        remaining -= engine::Time::unscaledDeltaTime;
        // Summed frame lengths may leave a hair of the duration over: that is the end too.
        if (remaining <= kEndSlack) remaining = 0;
        float value;
        // A fade of no length (or of a length that is not a number) lands on its target at once.
        if (remaining <= 0 || !(total > 0) || !std::isfinite(total)) {
            remaining = 0;
            finished = true;
            value = to;
        } else {
            value = from + (total - remaining) / total * dir * span;
        }
        if (!std::isfinite(value)) value = 0;
        if (cb) cb(uint8_t(std::clamp(std::trunc(value), 0.f, 255.f)));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
