// The head limb: a heavier turning inertia, so that the head turns slowly on its neck.
#pragma once
#include "engine/core/Component.h"

namespace game {

class Head : public engine::Behaviour {
public:
    /// Rotational inertia of the head's body about its centre of mass, kg x units^2.
    static constexpr float kInertia = 0.4f;

    void Start() override;
    /// The engine recomputes a body's inertia when its shapes change (a fighter turning round): put it back.
    void FixedUpdate() override;

private:
    void Apply();
};

}  // namespace game
