// Shrinks two panels a little on wide screens (18:9 and wider) so that they keep clear of the edges.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class ScreenFix : public engine::Behaviour {
public:
    /// The two panels to shrink.
    engine::Ref<engine::Transform> rectChar;
    engine::Ref<engine::Transform> rectBottom;

    /// Reads the main camera's aspect (width over height; the screen's without a camera) and scales both panels.
    void Awake() override;
    /// The panels' scale for an aspect: (0.9, 0.85) from 2.33, (0.93, 0.93) from 2.16, (0.95, 0.95) from 2.0,
    /// false (unchanged) below.
    static bool ScaleFor(float aspect, engine::Vec2& scale);
};

}  // namespace game
