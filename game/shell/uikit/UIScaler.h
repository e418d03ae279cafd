// A breathing scale in real time: from normalScale up by rateScale over `duration` seconds and back down,
// a triangle wave of period 2 x duration that keeps going while the game is paused.
#pragma once
#include "engine/core/Component.h"

namespace game {

class UIScaler : public engine::Behaviour {
public:
    /// How much the scale grows at the top of a breath.
    float rateScale = 0.1f;
    /// Real seconds from the lowest to the highest scale. Not positive: the object holds the top scale.
    float duration = 1;
    /// The lowest scale.
    float normalScale = 1.1f;
    /// Current direction, +1 or -1.
    float direcion = 1;
    /// Real seconds into the current half, signed by direction.
    float timer = 0;

    void Start() override { direcion = 1; }
    void Update() override;
};

}  // namespace game
