// Position tween.
#include "game/shell/uikit/Mover.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/shell/uikit/LocalPosition.h"

namespace game {

void Mover::_Move(engine::Vec2 target, float speed, std::function<void()> cb) {
    StopAllCoroutines();
    // Move reads the target and the speed from these fields every frame, so both must be in place
    // before it starts.
    localTarget = target;
    fSpeed = speed;
    StartCoroutine(Move(std::move(cb)));
}

engine::Routine Mover::Move(std::function<void()> cb) {
    bool reached = false;
    for (;;) {
        if (reached) {
            // The callback is moved to a local before it runs because it may call _Move again, as
            // JoystickMoveAuto does, and that stops this very coroutine.
            auto done = std::move(cb);
            if (done) done();
            co_return;
        }
        engine::Vec2 pos = GetLocalPosition(this);
        engine::Vec2 to = localTarget - pos;
        float step = fSpeed * engine::Time::unscaledDeltaTime;
        float dist = to.Length();
        // A speed of zero would never arrive: such a move ends on its target at once.
        if (!(fSpeed > 0) || !std::isfinite(fSpeed) || dist <= step)
            pos = localTarget;
        else
            pos += to * (step / dist);
        SetLocalPosition(this, pos);
        if (pos == localTarget) reached = true;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
