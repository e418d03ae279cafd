// An arm's lock: the player's arm holds its fixed joint while the player steers toward its side or that side's
// ground trigger touches ground; the enemy AI uses it for its arm grab.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/fighters/motion/GroundConnecter.h"

namespace game {

class ArmControl : public engine::Behaviour {
public:
    /// The arm's own fixed joint (template; found on the arm when not set).
    engine::Ref<engine::FixedJoint2D> fixedJoint2D;
    /// This is the left arm (template).
    bool bLeft = false;
    /// Driven every frame (player only).
    bool bUpdate = false;
    engine::Ref<GroundConnecter> groundConnecter;

    /// Enables (true) or disables the arm's fixed joint.
    void Attack(bool status);
    /// Distance in world units from the arm to a world point.
    float Distance(engine::Vec2 pos) const;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
