// Blinks the image on its object in real time: hidden `delay` seconds after it is enabled, shown again
// `delay` later, and so on until it is disabled (the image keeps the state of the last flip).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class AnimED : public engine::Behaviour {
public:
    /// Real seconds between flips.
    float delay = 0.1f;
    /// The image on the same object, taken when enabled.
    engine::Ref<engine::Image> imgEffect;
    /// The image shows.
    bool bActive = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blink();
    engine::RoutineHandle blink_;
};

}  // namespace game
