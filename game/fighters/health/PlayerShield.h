// The shield visual on the root of the "Effects/Shield" template: grows in when a shield starts, shrinks and hides
// when it ends, through a uniform-scale tween on its own object.
#pragma once
#include "engine/core/Component.h"
#include "game/shell/uikit/Scaler.h"

namespace game {

class PlayerShield : public engine::Behaviour {
public:
    /// Growth per frame when shown, shrink per frame when hidden (uniform scale units).
    static constexpr float kGrowStep = 0.05f;
    static constexpr float kShrinkStep = 0.2f;

    engine::Ref<Scaler> _scaler;

    /// Set-up: scale 0 and the scale tween (called by the shield's owner right after creating the visual).
    void Setup();
    /// true: shows the visual and grows it; false: shrinks and hides it.
    void ActiveShield(bool status);
    /// Grows from scale 0 to 1 by kGrowStep a frame.
    void Active();
    /// Shrinks to 0 by kShrinkStep a frame, then hides the visual.
    void Disable();
    void _Disable();
};

}  // namespace game
