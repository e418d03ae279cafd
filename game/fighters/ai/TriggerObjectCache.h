// A trap's danger zone: the collider tagged "TriggerObject" from which enemies fly away.
#pragma once
#include "engine/core/Component.h"

namespace game {

class TriggerObjectCache : public engine::Component {
public:
    /// How far from the zone (world units, times the fighter's horizontal scale) a fighter flies.
    float rangeAvoid = 8;
    /// The distance every zone sets when it is created.
    static constexpr float kZoneRange = 12;
};

}  // namespace game
