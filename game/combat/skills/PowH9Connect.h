// Marker on the hero's own object: the point on the hero from which the wave skill starts.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class PowH9Connect : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> posConnect;
};

}  // namespace game
