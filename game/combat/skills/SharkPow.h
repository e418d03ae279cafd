// The shark skill: a mark rides on the target for a while, then a shark rises from below into it and bursts it.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class SharkPow : public engine::Behaviour {
public:
    /// The mark on the target, played at launch.
    engine::Ref<engine::ParticleSystem> parS_Skill;
    /// The rising shark.
    engine::Ref<engine::ParticleSystem> parS_hit;
    /// Pieces of the template; nothing acts on them.
    std::vector<engine::Ref<engine::Transform>> parts;
    /// Rising speed, world units per second of game time.
    float fSpeed = 150;
    engine::Ref<engine::Transform> target;

    /// Seconds of game time the mark rides on the target before the shark rises.
    static constexpr float kRide = 2.3f;
    /// How far below the target the shark starts, world units.
    static constexpr float kDepth = 20;

    /// The launch (nothing without a target or cinematic).
    void Attack();
    /// Does nothing: the pieces stay as they are.
    void DisablePart() {}

    void Start() override;

private:
    engine::Routine Strike();
};

}  // namespace game
