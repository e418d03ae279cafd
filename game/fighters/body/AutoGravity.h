// The down/up posture switch of a fighter's root: while PlayerLogic.bAutoGravity is set, a fighter whose centre
// point is at or below height 0 falls (gravity +1) and gets up again once it is back above: the root then takes
// back the gravity scale it had before it went down (the template's own, 0 for the fighters), as the limbs do.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class StatusKv;

class AutoGravity : public engine::Behaviour {
public:
    /// The point whose world height (world units) decides whether the fighter is down (template).
    engine::Ref<engine::Transform> tCenter;
    /// The last decision.
    bool bDown = false;
    engine::Ref<StatusKv> status;
    /// The root's standing gravity scale, taken when it goes down and given back when it gets up.
    float gravityNormal = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace game
