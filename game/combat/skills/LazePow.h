// The laser skill: a laser rises over the target to a set height, fires for a while, and bursts the target.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class LazePow : public engine::Behaviour {
public:
    /// The beam, played when the laser reaches its height.
    engine::Ref<engine::ParticleSystem> parS_Skill;
    /// World units per second of game time.
    float fSpeed = 0;
    /// World height at which the laser stops (a height, not an offset from the target).
    float fRange = 0;
    engine::Ref<engine::Transform> target;

    /// How close to its aim point the laser must come to fire, world units.
    static constexpr float kReach = 0.1f;
    /// Seconds of game time the laser fires before the impact.
    static constexpr float kFiring = 2.25f;

    /// The launch (nothing without a target or cinematic).
    void Attack();

    void Start() override;

private:
    engine::Routine Strike();
};

}  // namespace game
