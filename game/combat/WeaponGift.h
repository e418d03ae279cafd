// How items reach the weapons of a fight: the weapons' fight setup fills the fight's hook (FightSeams::SpawnWeapon);
// without it a gift cannot be dropped (logged once) and the item that asked for it is not spent.
#pragma once
#include "engine/core/Math.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct WeaponGift {
    /// A weapon can be dropped now; logs once when the fight has no weapon manager.
    static bool Available();
    /// Drops the weapon through the hook; false (logged once) when unset or refused.
    static bool Spawn(WeaponID id, engine::Vec2 worldPosition);
};

}  // namespace game
