// The grip between a hand trigger and a weapon.
#include "game/combat/weapons/WeaponPick.h"


#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/hits/Defeat.h"

namespace game {

// Grips a weapon when a hand trigger tagged posWeapon overlaps it, and passes the grip on to
// WeaponConnect or WeaponControl. `picked` closes this pick logic from the first accepted overlap
// until Freeze opens it again, and bReadyForCheck on the CacheWeapon is switched the opposite way
// at the same moments. Start also opens the global pick gate.
void WeaponPick::Start() {
    WeaponData::bWeaponAvailaible = true;
    picked = false;
    cacheWP = GetComponent<CacheWeapon>();
    if (cacheWP) cacheWP->bReadyForCheck = true;
}

void WeaponPick::Freeze() {
    picked = false;
    if (cacheWP) cacheWP->bReadyForCheck = true;
}

void WeaponPick::OnTriggerStay2D(engine::Collider2D* other) {
    if (picked || !WeaponData::bWeaponAvailaible || !other || !other->gameObject()->CompareTag("posWeapon")) return;
    auto* trigger = other->gameObject()->GetComponent<TriggerWeapon>();
    if (!trigger || trigger->blocked) return;
    if (FighterDefeated(trigger->gameObject())) return;  // a defeated fighter's hand grips nothing
    spdlog::info("WeaponPick Connect Hand");
    // Set before the calls below, because the stay event repeats while the overlap lasts and
    // another hand may overlap too.
    picked = true;
    if (cacheWP) cacheWP->bReadyForCheck = false;
    engine::Ref<WeaponPick> self(this);
    engine::Ref<TriggerWeapon> hand(trigger);
    trigger->PickWeapon();
    // Both ends are tested again, because the hand's own PickWeapon has run in between.
    if (!self || !hand) return;
    if (EffectManager::Instance) EffectManager::Instance->PlayerPickWp(transform()->Position());
    if (bOfConnect) {
        if (auto* part = GetComponent<WeaponConnect>()) part->PickWeapon(hand.get());
    } else if (auto* control = GetComponent<WeaponControl>()) {
        control->PickWeapon(hand.get());
    }
}

}  // namespace game
