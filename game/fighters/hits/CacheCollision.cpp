// Clash push hand-over and the clash lock's timers.
#include "game/fighters/hits/CacheCollision.h"

#include "engine/core/GameObject.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

void CacheCollision::_OnCollision(engine::Vec2 dir) {
    collisioned = false;
    if (onCollision) onCollision(dir);
    engine::Ref<CacheCollision> self(this);
    TaskUtil::Schedule(
        this,
        [self] {
            if (self) self->Reset();
        },
        kResetSeconds);
}

void CacheCollision::Reset() { collisioned = false; }

void CacheCollision::LockClash() {
    collisioned = true;
    // A later lock replaces an earlier release so that it gets its whole 0.25 s.
    release_.Stop();
    engine::Ref<CacheCollision> self(this);
    release_ = TaskUtil::ScheduleWithTimeScale(
        this,
        [self] {
            if (self) self->Reset();
        },
        kClashLockSeconds);
}

void CacheCollision::OnDisable() {
    if (gameObject()->activeInHierarchy()) return;  // only the component was switched off: timers run on
    release_.Stop();
    collisioned = false;
}

}  // namespace game
