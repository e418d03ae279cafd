// The hero's weapon range.
#include "game/combat/weapons/WeaponPlayer.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/weapons/PlayerWeaponPick.h"

namespace game {

namespace {
/// The free weapon body `other` belongs to, else null.
engine::Rigidbody2D* FreeWeapon(engine::Collider2D* other) {
    // Goes by the attached body, not the collider, so a collider on a child object such as the
    // blade still counts as its weapon.
    auto* body = other ? other->AttachedRigidbody() : nullptr;
    return body && body->gameObject()->CompareTag("Weapon") ? body : nullptr;
}
}  // namespace

void WeaponPlayer::Start() {
    engine::Ref<WeaponPlayer> self(this);
    // Gives the pick assist a way to clear bAvailaible; Reset is the one place in this class that
    // does so.
    if (PlayerWeaponPick::Instance)
        PlayerWeaponPick::Instance->resetPlayer = [self] {
            if (self) self->Reset();
        };
}

void WeaponPlayer::OnTriggerStay2D(engine::Collider2D* other) {
    // One offer at a time: while the flag is set, further overlaps are ignored.
    if (bAvailaible) return;
    auto* body = FreeWeapon(other);
    if (!body) return;
    auto* cache = body->gameObject()->GetComponent<CacheWeapon>();
    if (!cache || !cache->bReadyForCheck || !PlayerWeaponPick::Instance) return;
    bAvailaible = true;
    PlayerWeaponPick::Instance->Show(other->transform(), cache);
}

void WeaponPlayer::OnTriggerExit2D(engine::Collider2D* other) {
    // With no offer standing there is nothing to hide. The flag itself stays set here; clearing it
    // is left to Reset.
    if (!bAvailaible || !FreeWeapon(other)) return;
    spdlog::info("Exit WeaponPlayer Weapon");
    if (PlayerWeaponPick::Instance) PlayerWeaponPick::Instance->Hide();
}

}  // namespace game
