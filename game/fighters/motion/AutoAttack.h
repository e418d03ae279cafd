// A striking part's reflex: when an opponent's defending limb comes inside its trigger (and not too close), the
// part darts at it for 0.25 s, snaps back to its resting place on its limb, and rests before the next dart.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/motion/AutoAttackConfig.h"

namespace game {

class AutoAttack : public engine::Behaviour {
public:
    /// The arm the part belongs to (template).
    engine::Ref<engine::Transform> tArm;
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// The part's own fixed joint; its connected body is the limb the part rests on (kept switched off).
    engine::Ref<engine::FixedJoint2D> fixedJoint2D;
    /// A dart is running or resting.
    bool attacked = false;
    std::shared_ptr<const AutoAttackConfig> config;
    /// Marker put on the opponent's limb for the dart (template).
    engine::Ref<engine::Transform> LocalTarget;
    /// Resting position relative to the limb it rests on (world units).
    engine::Vec2 localPos;
    /// The part's solid striking shape: on only while it darts (at rest it sits inside its limb, which strikes).
    engine::Ref<engine::Collider2D> hitShape;

    /// Free (dynamic, under the fighter's root) or resting (kinematic, back at localPos); the joint stays off.
    void ActiveRagdoll(bool active);
    /// The force-based strike: the normalised direction x forceAttack (newtons, relative), then the rest.
    void AttackForce(engine::Vec2 direction);

    void Awake() override;
    void Start() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

private:
    engine::Transform* RestingOn() const;
    /// A part that strikes (it has an attack cache) strikes with the attack of the limb it rests on.
    void TakeLimbAttack();
    engine::Routine Dart();
    engine::Routine Rest();
};

}  // namespace game
