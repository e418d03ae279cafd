// A trap takes its damage rate from the fight's trap table.
#include "game/combat/traps/ThornScript.h"

#include "engine/core/Log.h"
#include "game/combat/traps/ObjectManager.h"

namespace game {

void ThornScript::Start() {
    auto* manager = ObjectManager::Instance();
    if (!manager) engine::Log::WarnOnce("trap-no-manager", "ThornScript: no ObjectManager in this scene; traps do no damage");
    info = manager ? manager->GetInfo(objectID) : ObjectInfo{0, 0, 0, 2};
    if (cacheObject) {
        cacheObject->rateDamage = info.damageRate;
        cacheObject->hittype = hittype;
    }
}

}  // namespace game
