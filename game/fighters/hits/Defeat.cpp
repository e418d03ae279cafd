// A fighter counts as defeated from the hit that ends its health, before its limbs learn of it one by one.
#include "game/fighters/hits/Defeat.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/HitHooks.h"

namespace game {

bool FighterDefeated(const engine::GameObject* part) {
    if (!part) return false;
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
