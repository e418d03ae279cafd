// The weapon drop hook of the items.
#include "game/combat/WeaponGift.h"

#include "engine/core/Log.h"
#include "game/fighters/seams/FightSeams.h"

namespace game {

// The answer holds only for this moment, because the current fight and its hook are looked up
// afresh here.
bool WeaponGift::Available() {
    if (auto* seams = FightSeams::Current(); seams && seams->SpawnWeapon) return true;
    engine::Log::WarnOnce("weapon-gift", "WeaponGift: this fight has no weapon manager; no weapon gift is dropped");
    return false;
}

bool WeaponGift::Spawn(WeaponID id, engine::Vec2 worldPosition) {
    if (!Available()) return false;
    if (FightSeams::Current()->SpawnWeapon(id, worldPosition)) return true;
    // The weapon's name is part of the key, so a refusal of one weapon does not silence the log
    // for another.
    engine::Log::WarnOnce(std::string("weapon-gift-") + Name(id),
                          std::string("WeaponGift: weapon ") + Name(id) + " could not be dropped");
    return false;
}

}  // namespace game
