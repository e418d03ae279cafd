// A trap: its kind and hit type (template data); when it starts it gives its hitting part the kind's damage rate.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/traps/ObjectConfig.h"
#include "game/fighters/hits/CacheObject.h"

namespace game {

class ThornScript : public engine::Behaviour {
public:
    ObjectID objectID = ObjectID::None;
    ObjectHitType hittype = ObjectHitType::None;
    /// The hit data of the trap's part that touches fighters.
    engine::Ref<CacheObject> cacheObject;
    ObjectInfo info;

    void Start() override;
};

/// Empty markers of the trap templates: a trap's hitting part, and a trap set's root.
class ObjectAttack : public engine::Component {};
class ObjectContainer : public engine::Component {};

}  // namespace game
