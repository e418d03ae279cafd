// The rotate-type last hit: the hero spins into the enemy for a while, then steers again.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class RotateSkill : public engine::Behaviour {
public:
    /// The hero's root body.
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// Torque of the spin (newton-metres) and the push toward the enemy (newtons), each frame.
    float fSpeed = 3000;
    float fPower = 6000;
    /// Length of the spin, seconds of game time.
    float duration = 1;
    engine::Ref<engine::Transform> _enemy;
    /// +1 when the enemy is to the right, else -1.
    float angle = 1;

    void SetUp(engine::Transform* enemy);
    /// Spins toward where the enemy stands now; the finish's EndLastHit follows.
    void LastHit();

private:
    engine::Routine Spin(engine::Vec2 enemyPosition, float time, float power);
};

}  // namespace game
