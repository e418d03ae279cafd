// Scale tween.
#include "game/shell/uikit/Scaler.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

// Drives a uniform scale from a coroutine: Scale stores the target and step in fTarget and fSpeed,
// and Tween reads both while it runs. The done flag links them, cleared by Scale and set again by
// Tween just before the callback.
void Scaler::SetUniform(float s) { transform()->SetLocalScale({s, s}); }

void Scaler::Scale(float value, float speed, std::function<void()> callback) {
    if (!done) {
        StopAllCoroutines();
        // Must come before fTarget is overwritten below, as it still holds the stopped tween's
        // target. That tween's callback does not run.
        SetUniform(fTarget);
    }
    done = false;
    fTarget = value;
    fSpeed = speed;
    StartCoroutine(Tween(std::move(callback)));
}

engine::Routine Scaler::Tween(std::function<void()> callback) {
    float value = transform()->LocalScale().x;
    float dir = value > fTarget ? -1.f : 1.f;
    // Without a positive step the target would never be reached: snap to it instead.
    bool finished = value == fTarget || !(fSpeed > 0) || !std::isfinite(fSpeed);
    for (;;) {
        if (finished) {
            SetUniform(fTarget);
            done = true;
            auto cb = std::move(callback);
            if (cb) cb();
            co_return;
        }
        // The last step may overshoot for one frame: from 1 to 1.25 by 0.1 shows 1.1, 1.2, 1.3 and
        // then exactly 1.25.
        value += fSpeed * dir;
        SetUniform(value);
        if ((dir > 0 && value >= fTarget) || (dir < 0 && value <= fTarget)) finished = true;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
