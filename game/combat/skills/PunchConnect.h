// Marker on the hero's own object: the hand the punch skill attaches to.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class PunchConnect : public engine::Behaviour {
public:
    /// The hero's punching hand.
    engine::Ref<engine::Transform> tHand;
    engine::Transform* THand() const { return tHand.get(); }
};

}  // namespace game
