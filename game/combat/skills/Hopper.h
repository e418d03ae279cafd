// The hop: moves its own object along an arc to where a target stood when the hop began, then calls back.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class Hopper : public engine::Behaviour {
public:
    /// Height of the arc's top above the straight line, world units.
    float hopHeight = 1.5f;
    /// Length of a hop, seconds of game time.
    float fDuration = 1;
    /// A hop is under way.
    bool hopping = false;
    engine::Ref<engine::Transform> target;
    /// Run once when the hop ends.
    std::function<void()> callback;

    /// Hops to where `t` stands now, then runs `cb`; ignored (and `cb` never runs) while a hop is under way.
    void Attack(engine::Transform* t, std::function<void()> cb);

    void Update() override;

private:
    engine::Vec2 start_{};
    engine::Vec2 destination_{};
    float progress_ = 0;
};

}  // namespace game
