// A two-frame animation (a tapping hand): exactly one of two objects shows, swapped every fDelay seconds of
// real time from the start on; disabling stops the swapping for good.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class AnimHand : public engine::Behaviour {
public:
    /// The two objects to alternate.
    std::vector<engine::Ref<engine::GameObject>> rects;
    /// Real seconds between swaps.
    float fDelay = 0.1f;
    /// The first object shows (else the second).
    bool bShow = true;

    void Start() override;
    void OnDisable() override;

private:
    void Apply();
    engine::Routine Swap();
    engine::RoutineHandle swap_;
};

}  // namespace game
