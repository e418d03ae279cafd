// A fighter counts as defeated from the hit that ends its health, before its limbs learn of it one by one.
#include "game/fighters/hits/Defeat.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/HitHooks.h"

namespace game {

namespace {

// The awake fighter whose root `part` is or lies under, nearest first. The fighters are few: meeting one of
// their roots on the way up spares a look through every component of every level.
StatusKv* FighterOf(const engine::GameObject* part) {
    for (const engine::Transform* t = part->transform(); t; t = t->Parent())
        for (StatusKv* status : StatusKv::Walk())
            if (status->gameObject() == t->gameObject()) return status;
    return nullptr;
}

}  // namespace

bool FighterDefeated(const engine::GameObject* part) {
    if (!part) return false;
    if (StatusKv* status = FighterOf(part)) {
        if (status->bOver) return true;
        if (!status->health) status->health = status->GetComponent<HealthScript>();
        if (status->health) return status->health->bEnd();
    }
    // No fighter's root on the way up, or one without its health script: whatever the parents hold answers.
    if (auto* status = part->GetComponentInParent<StatusKv>(); status && status->bOver) return true;
    auto* health = part->GetComponentInParent<HealthScript>();
    return health && health->bEnd();
}

bool FightEnded() {
    if (PlayerLogic::bEndWeapon || HitHooks::Powing()) return true;
    for (StatusKv* status : StatusKv::Walk())
        if (status->classChar == ClassChar::Player && status->gameObject()->activeInHierarchy())
            return FighterDefeated(status->gameObject());
    return false;
}

}  // namespace game
