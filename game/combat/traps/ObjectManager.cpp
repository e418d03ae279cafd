// Loading the trap table for a fight.
#include "game/combat/traps/ObjectManager.h"

#include "engine/core/Resources.h"

namespace game {

// Loads the trap table on waking and answers rate lookups from it, giving a zero rate when the
// table or the row is absent.
void ObjectManager::Awake() {
    if (!instance_) instance_ = this;
    objectConfig = engine::Resources::Load<ObjectConfig>(path);
}

void ObjectManager::OnDestroy() {
    // Destroying a duplicate holder leaves the registered one in place.
    if (instance_.get() == this) instance_.reset();
}

ObjectInfo ObjectManager::GetInfo(ObjectID id) const {
    ObjectInfo none;
    none.damageRate = 0;
    if (!objectConfig) return none;
    return objectConfig->Normal(id).value_or(none);
}

}  // namespace game
