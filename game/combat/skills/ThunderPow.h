// The thunder skill: lightning strikes on the target's spot and bursts it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class ThunderPow : public engine::Behaviour {
public:
    /// The lightning.
    engine::Ref<engine::ParticleSystem> parS_Skill;
    engine::Ref<engine::Transform> target;

    /// Seconds of game time from the launch to the impact.
    static constexpr float kStrike = 0.75f;

    /// The launch (nothing without a target or cinematic).
    void Attack();

    void Start() override;

private:
    engine::Routine Strike();
};

}  // namespace game
