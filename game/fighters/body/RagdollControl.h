// The root's knock-back and stun: one push per 0.1 s of game time, and a short stun after each hit.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/body/FighterParts.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class RgContainer;

class RagdollControl : public engine::Behaviour {
public:
    /// The root's body.
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// The root's motion component (stun), when the fighter has one.
    InterfaceRef<IFighterMotion> movement;
    engine::Ref<RgContainer> rgContainer;
    /// The root's own transform: the point that stands for the fighter (camera, hit directions, rewards).
    engine::Ref<engine::Transform> tBodyT;
    /// A stun recovery is running.
    bool bHit = false;
    /// Stun length, seconds of game time: 0.25 for the player, 1 for an enemy (half of it after a clash).
    float delayOnhit = 0.25f;
    /// Knock-back pushes received since the last reset.
    int countForce = 0;
    /// Knock-backs stun the fighter.
    bool bCanStun = false;

    /// Knock-back along `direction` (its length scales the push): the first push of a 0.1 s window stops the whole
    /// body and pushes the root for one step by direction x 6500 (real hit) or x 5200 (clash); then a stun unless
    /// one runs.
    void OnHit(engine::Vec2 direction, bool realHit);
    /// Opens the next push window.
    void ResetForce() { countForce = 0; }
    /// Takes the fighter off the battle camera's targets.
    void RemoveTarget();
    /// The hero this fighter is (its CharacterConfig), None without one.
    CharacterID GetCharacterID() const;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Recover(float seconds);
};

}  // namespace game
