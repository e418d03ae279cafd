// The clash side of an attack limb or held weapon: the clash push and the short clash lock.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class CacheCollision final : public engine::Behaviour {
public:
    /// Game seconds a clash started by this owner blocks its next clash.
    static constexpr float kClashLockSeconds = 0.25f;
    /// Real seconds after being clashed until `Reset` runs.
    static constexpr float kResetSeconds = 0.25f;

    /// The owning fighter's root.
    engine::Ref<engine::Transform> tBodyT;
    /// The push (a world direction, unit length from the clash) the owner receives in a clash.
    std::function<void(engine::Vec2)> onCollision;
    /// The owner is out of the fight.
    bool bOver = false;
    /// A clash by this owner is in progress (the clash lock).
    bool collisioned = false;

    /// This owner was clashed: clears the lock, hands `dir` to `onCollision`, and runs Reset 0.25 s of real time later.
    void _OnCollision(engine::Vec2 dir);
    /// Clears the clash lock.
    void Reset();
    /// Takes the clash lock for a clash this owner starts; it is released after 0.25 s of game time
    /// (held while the game is paused).
    void LockClash();
    /// A pending release dies with the object's deactivation, so the lock is dropped with it.
    void OnDisable() override;

private:
    engine::RoutineHandle release_;
};

}  // namespace game
