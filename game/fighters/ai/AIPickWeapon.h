// One hand of an enemy as its AI drives it toward a weapon: on the limb that carries the hand's weapon joint.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/seams/WeaponHand.h"

namespace game {

class AIPickWeapon : public engine::Behaviour {
public:
    /// The hand limb's body (found when it starts).
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// The hand's weapon grip (set by the weapon trigger that registers the hand).
    InterfaceRef<IWeaponHand> status;

    /// The hand holds a weapon or is blocked; a hand without a grip counts as busy.
    bool Busy() const { return !status || status->bPicked(); }
    /// Moves the hand's body toward `target` (world units) by at most speed x frame time (units per second).
    void MoveRotation(engine::Vec2 target, float speed);

    void Start() override;
};

}  // namespace game
