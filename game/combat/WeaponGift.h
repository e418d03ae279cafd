// How items reach the weapons of a fight: the weapon manager fills the hook when it exists; until then a gift
// cannot be dropped (logged once) and the item that asked for it is not spent.
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct WeaponGift {
    /// Drops an arena weapon (not the hero's own kind) at a world position; false when it could not.
    static inline std::function<bool(WeaponID, engine::Vec2)> SpawnWeapon;

    /// A weapon can be dropped now; logs once when the fight has no weapon manager.
    static bool Available();
    /// Drops the weapon through the hook; false (logged once) when unset or refused.
    static bool Spawn(WeaponID id, engine::Vec2 worldPosition);
};

}  // namespace game
