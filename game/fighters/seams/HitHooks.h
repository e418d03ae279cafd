// Hooks through which limb hits and the player's steering reach parts of a fight built on top of the fighters
// (the buff hub's attack and speed receivers, the finishing cinematic). They are members of the running fight's
// seams (FightSeams); their owners set them; an unset hook does nothing, and an unset cinematic lets the ordinary
// kill run.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

struct HitHooks {
    /// A buff receiver of a percent (a positive rate when a buff starts, the negative rate when it ends; the end
    /// takes back exactly what the start added).
    using PercentReceiver = std::function<void(float)>;

    /// The buff hub takes a player limb's attack receiver; `owner` is the limb's component, so the hub drops the
    /// receiver once the limb is gone.
    std::function<void(engine::Component* owner, PercentReceiver)> RegisterUpATK;
    /// The buff hub takes the player's speed receiver.
    std::function<void(PercentReceiver)> RegisterUpSpeed;
    /// The finishing cinematic runs (defeated enemies' limbs break loose on any contact).
    std::function<bool()> bPowing;
    /// The finishing cinematic takes over the killing hit on `target` (the enemy's root); false when it cannot.
    std::function<bool(engine::Transform* target)> ActionLastHit;

    /// The hooks of the running fight; null outside a fight.
    static HitHooks* Live();

    // Callers: run the running fight's hook when set; unset, nothing happens.
    static void CallRegisterUpATK(engine::Component* owner, PercentReceiver r);
    static void CallRegisterUpSpeed(PercentReceiver r);
    /// The finishing cinematic runs now.
    static bool Powing();
    /// The cinematic took over the killing hit on `target`.
    static bool CallActionLastHit(engine::Transform* target);
};

}  // namespace game
