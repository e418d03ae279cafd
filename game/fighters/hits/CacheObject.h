// The hit data of a trap's part that touches fighters (tag "Object"): its damage as a share of maximum health.
#pragma once
#include "engine/core/Component.h"

namespace game {

/// How a trap hits; stored with the trap, not read by the damage rule.
enum class ObjectHitType { None = 0, Time = 1 };

class CacheObject final : public engine::Component {
public:
    /// Percent of the struck fighter's maximum health per hit.
    float rateDamage = 0;
    ObjectHitType hittype = ObjectHitType::None;
};

}  // namespace game
