// Hooks through which limb hits and the player's steering reach parts of a fight built on top of the fighters
// (the buff hub's attack and speed receivers, the finishing cinematic). Their owners set them; an unset hook
// does nothing, and an unset cinematic lets the ordinary kill run.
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
    static inline std::function<void(engine::Component* owner, PercentReceiver)> RegisterUpATK;
    /// The buff hub takes the player's speed receiver.
    static inline std::function<void(PercentReceiver)> RegisterUpSpeed;
    /// The finishing cinematic runs (defeated enemies' limbs break loose on any contact).
    static inline std::function<bool()> bPowing;
    /// The finishing cinematic takes over the killing hit on `target` (the enemy's root); false when it cannot.
    static inline std::function<bool(engine::Transform* target)> ActionLastHit;

    static void Reset() {
        RegisterUpATK = nullptr;
        RegisterUpSpeed = nullptr;
        bPowing = nullptr;
        ActionLastHit = nullptr;
    }
    static bool Powing() { return bPowing && bPowing(); }
};

}  // namespace game
