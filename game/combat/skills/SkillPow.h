// The generic skill: a projectile that starts above (and, with bRandomPos, beside) the target, flies into it and
// bursts it; a component at the root of a skill template.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class SkillPow : public engine::Behaviour {
public:
    /// Played at launch.
    engine::Ref<engine::ParticleSystem> parS_Skill;
    /// Played at impact.
    engine::Ref<engine::ParticleSystem> parS_hit;
    /// The projectile's visible pieces, hidden 0.1 s of game time after impact.
    std::vector<engine::Ref<engine::Transform>> parts;
    /// Flight speed, world units per second of game time.
    float fSpeed = 150;
    /// Copied from the host at launch.
    engine::Ref<engine::Transform> target;
    /// Start at a random whole x beside the target (-12..-4 when it stands right of 0, else 3..11).
    bool bRandomPos = false;
    /// Start 36 units further to the left.
    bool bArrow = false;
    /// Stem of the two sound names (stem + "_1" at launch, stem + "_2" at impact).
    std::string nameSound;

    /// Height of the start above the target, world units.
    static constexpr float kStartHeight = 20;

    /// The launch: places the projectile and starts its flight (nothing without a target or cinematic).
    void Attack();
    /// Where a launch at a target standing at `at` starts (draws from the game's random generator).
    engine::Vec2 StartPosition(engine::Vec2 at) const;

    void Start() override;

private:
    engine::Routine Flight();
};

}  // namespace game
