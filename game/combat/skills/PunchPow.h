// The punch skill: a charge ring on the hero's hand, then a blow placed on the target that bursts it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class PunchPow : public engine::Behaviour {
public:
    /// The charge ring, played at launch.
    engine::Ref<engine::ParticleSystem> parS_Circle;
    /// The blow; its parent object is the piece that travels to the target.
    engine::Ref<engine::ParticleSystem> parS_Punch;

    /// Seconds of game time from the launch to the blow, and from the blow to the impact.
    static constexpr float kCharge = 1.25f;
    static constexpr float kBlow = 0.25f;

    /// The launch (nothing without a target or cinematic).
    void Attack();
    /// The blow's turn about the depth axis, degrees: 0 for a target not to the right of the hero, else 180.
    static float BlowRotation(float heroX, float targetX);

    void Start() override;

private:
    /// Rides on the hero's punching hand (PunchConnect on the hero), when there is one.
    void AttachToHand();
    engine::Routine Strike();
};

}  // namespace game
