// A fighter hand's weapon grip: the trigger on a child of each hand limb that grips a free weapon it
// overlaps unless blocked, and the hand's status that the pick assist and the enemy AI read.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/hits/StatusDefence.h"
#include "game/fighters/seams/WeaponHand.h"
#include "game/shell/core/GameTypes.h"

namespace engine {
class CircleCollider2D;
}

namespace game {

/// A hand's status (added to each hand trigger).
class TriggerWPStatus : public engine::Behaviour {
public:
    /// The hand is busy: holding a weapon, blocked after a drop, or not yet ready.
    bool bPicked = false;
    /// The object carrying the hand joint (the body the player's assist drags).
    engine::Ref<engine::Transform> parentOfRg;
    /// Drops the weapon this hand holds; cleared whenever that weapon drops.
    std::function<void()> cbDrop;
    /// Unblocks the hand at once (player's hands).
    std::function<void()> Unfreeze;

    /// Empties the hand before a swap: its weapon drops (when it still holds one), then the hand is unblocked.
    void DropWeapon();
    void RegisterDrop(std::function<void()> cb) { cbDrop = std::move(cb); }
    void RegisterUnFreeze(std::function<void()> cb) { Unfreeze = std::move(cb); }
};

class TriggerWeapon : public engine::Behaviour, public StatusDefenceHolder, public IWeaponHand {
public:
    /// Real seconds after the trigger starts before the hand may grip.
    static constexpr float kReadySeconds = 0.3f;
    /// Game seconds a hand stays blocked after its dropped weapon settled (player, enemy).
    static constexpr float kUnfreezePlayer = 2.f, kUnfreezeEnemy = 4.5f;
    /// Grip reach (trigger radius, world units) of a player's hand and an enemy's.
    static constexpr float kReachPlayer = 5.f, kReachEnemy = 2.f;

    ClassChar classChar = ClassChar::None;
    engine::Ref<CacheAttack> cacheAttack;
    engine::Ref<StatusDefence> statusDefence;
    engine::Ref<TriggerWPStatus> status;
    engine::Ref<engine::FixedJoint2D> fj2d;
    bool bLeft = false;
    bool blocked = true;
    float fFrequency = 0;
    /// The side's reaction to a grip (the player's quick self-righting, the AI's grip step).
    std::function<void()> _UpdateRotateFast;
    std::function<void(engine::Vec2, bool)> _ragdollCantro;
    bool bUnFreezeNow = false;

    /// The hand's side of a grip: blocked and busy, the hand joint stiffened.
    void PickWeapon();
    /// Blocks the hand after its weapon's drop settled; a timed unblock follows.
    void Freeze();
    /// Unblocks at once; the next timed unblock is skipped.
    void UnFreezeNow();
    void ReadyCheck();
    std::function<void(engine::Vec2, bool)> GetRagdollCantro() const { return _ragdollCantro; }
    void SetStatusDefence(StatusDefence* s) override { statusDefence = s; }
    /// The hand is busy (its status), as the enemy AI asks.
    bool bPicked() const override { return status && status->bPicked; }

    /// The transform the weapon's fixed joint connects to (the hand limb, the trigger's parent).
    engine::Transform* Hand() const;

    void Awake() override;
    void Start() override;

private:
    engine::Routine getCacheAT();
    engine::Routine UnFreeze(float seconds);
    void SetFrequency(float f);
};

}  // namespace game
