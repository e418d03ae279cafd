// The axe skill: an axe thrown from the hero flies into the target and bursts it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class AxePow : public engine::Behaviour {
public:
    /// The flying axe.
    engine::Ref<engine::ParticleSystem> parS_Skill;
    /// World units per second of game time.
    float fSpeed = 0;
    engine::Ref<engine::Transform> target;

    /// The launch (nothing without a target or cinematic).
    void Attack();

    void Start() override;

private:
    engine::Routine Flight();
};

}  // namespace game
