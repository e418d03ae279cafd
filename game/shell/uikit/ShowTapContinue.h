// Reveals the "tap to continue" button a moment (0.86 s of real time) after the screen starts, also while
// the game is paused.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class ShowTapContinue : public engine::Behaviour {
public:
    /// The object to reveal; the scene keeps it hidden until then.
    engine::Ref<engine::GameObject> btn;
    /// Real seconds from the start to the reveal (the fight's "tap to continue" delay).
    float delay = 0.86f;

    void Start() override;
    /// Reveals `btn`.
    void Show();
};

}  // namespace game
