// The wave skill: a wave fired from the hero toward the target bursts it; no slow motion follows.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class WavePow : public engine::Behaviour {
public:
    /// The wave.
    engine::Ref<engine::ParticleSystem> parS_Skill;

    /// Seconds of game time from the launch to the impact.
    static constexpr float kStrike = 0.5f;

    /// The launch (nothing without a target or cinematic).
    void Attack();
    /// The turn about the depth axis, degrees, that points the x axis from `from` at `to`; 0 when they coincide.
    static float AimAngle(engine::Vec2 from, engine::Vec2 to);

    void Start() override;

private:
    engine::Routine Strike();
};

}  // namespace game
