// A growing circle collider for a side's marker effect: grows from 0 to its largest radius, then calls back
// and switches itself off.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/CircleCollider2D.h"

namespace game {

class CirlceMrk : public engine::Behaviour {
public:
    /// The growing collider (found on the object when not set).
    engine::Ref<engine::CircleCollider2D> circle;
    /// Growth, radius units per second of game time.
    float speed = 6;
    /// Radius at which the circle stops, local units.
    float maxRadius = 3;
    /// The current radius, local units.
    float temp = 0;
    /// Called once the circle has grown.
    std::function<void()> cb;

    void Awake() override;
    /// Switches on and grows from radius 0; `a` runs the frame after the largest radius is reached.
    void Play(std::function<void()> a);

private:
    engine::Routine _Play();
    engine::RoutineHandle run_;
};

}  // namespace game
