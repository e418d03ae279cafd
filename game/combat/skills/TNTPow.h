// The explosives skill: a bundle with a burning fuse hops from the hero to where the target stood and explodes.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/skills/Hopper.h"

namespace game {

class TNTPow : public engine::Behaviour {
public:
    /// The burning fuse.
    engine::Ref<engine::ParticleSystem> parSFire;
    engine::Ref<engine::ParticleSystem> parS_Explosion;
    /// The visible bundle, hidden except while it hops.
    engine::Ref<engine::Transform> tRenderer;
    engine::Ref<Hopper> hopper;
    /// Stem of the two sound names (stem + "_1" at launch, stem + "_2" at the explosion).
    std::string nameSound;

    /// Seconds of game time from the explosion to the slow motion.
    static constexpr float kSlowDelay = 0.3f;

    /// The launch (nothing without a target, cinematic or hop; ignored while the bundle is still hopping).
    void Attack();

    void Awake() override;
    void Start() override;

private:
    void Detonate();
};

}  // namespace game
