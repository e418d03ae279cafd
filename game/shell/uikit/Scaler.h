// A uniform-scale tween that changes the scale by a fixed step per frame (not per second, and not slowed by
// the time scale). A new tween first snaps a running one to its own target.
#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

class Scaler : public engine::Behaviour {
public:
    /// No tween is running.
    bool done = true;
    /// Target uniform scale.
    float fTarget = 1;
    /// Scale change per frame.
    float fSpeed = 0;

    /// Tweens the scale (x and y alike) toward `value` by `speed` per frame, the first step at once; the scale is
    /// set exactly to `value` on the frame after it is reached, and then `callback` runs. An object already at
    /// `value`, or a speed that is not positive, ends in the first step (inside the call).
    void Scale(float value, float speed, std::function<void()> callback = {});

private:
    engine::Routine Tween(std::function<void()> callback);
    void SetUniform(float s);
};

}  // namespace game
