// A pooled blood spray that rides on a broken or struck limb for a few seconds, then goes back to its pool.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class BloodBreak final : public engine::Behaviour {
public:
    /// The spray's particles (found on the object when not set).
    engine::Ref<engine::ParticleSystem> parS;
    /// How long a spray rides its limb, real seconds.
    static constexpr float kLifeSeconds = 3;

    void Awake() override;
    /// Switches on at a world position in `color`, plays, and follows `parent` (may be null) until Reset.
    void Play(engine::Transform* parent, engine::Vec2 pos, engine::Color color);
    /// Leaves the limb (back under its pool) and switches off.
    void Reset();

private:
    engine::Ref<engine::Transform> home_;
};

}  // namespace game
