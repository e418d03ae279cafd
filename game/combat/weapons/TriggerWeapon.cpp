// A hand's weapon trigger and status: ready after a short wait, busy while holding, blocked after a drop.
#include "game/combat/weapons/TriggerWeapon.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/ai/AIPickWeapon.h"
#include "game/fighters/body/RagdollControl.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/PlayerControl.h"
#include "game/fighters/seams/FightSeams.h"

namespace game {

// Keeps two records of whether a hand can grip: the trigger's own `blocked` and the status's
// bPicked, which the pick assist and the AI read. Awake() finds the joint, the side and the
// reactions, Start() links the player's hand to its status and schedules the first unblock, and
// from then on a grip blocks the hand and Freeze() starts the timed release. DropWeapon() is how
// others empty the hand: it runs the callback left by the held weapon, then unblocks.
void TriggerWPStatus::DropWeapon() {
    if (cbDrop) {
        // Moved out before the call because the weapon's Drop() clears cbDrop itself, which would
        // otherwise destroy the function while it runs.
        auto drop = std::move(cbDrop);
        cbDrop = nullptr;
        drop();
    }
    if (Unfreeze) Unfreeze();
}

engine::Transform* TriggerWeapon::Hand() const { return transform()->Parent(); }

void TriggerWeapon::Awake() {
    status = gameObject()->AddComponent<TriggerWPStatus>();
    engine::Transform* root = transform()->Root();
    engine::Ref<RagdollControl> ragdoll(root->gameObject()->GetComponent<RagdollControl>());
    _ragdollCantro = [ragdoll](engine::Vec2 d, bool real) {
        if (ragdoll) ragdoll->OnHit(d, real);
    };
    // The joint may sit on the hand limb or one level above it; a joint that is already assigned
    // is kept.
    if (!fj2d && Hand()) {
        fj2d = Hand()->gameObject()->GetComponent<engine::FixedJoint2D>();
        if (!fj2d && Hand()->Parent()) fj2d = Hand()->Parent()->gameObject()->GetComponent<engine::FixedJoint2D>();
    }
    // The joint's resting frequency, kept so that a grip can stiffen the joint and Freeze() can
    // restore it. It is 0 without a joint.
    fFrequency = fj2d ? fj2d->Frequency() : 0;
    auto* kv = root->gameObject()->GetComponent<StatusKv>();
    classChar = kv ? kv->classChar : ClassChar::None;
    const bool player = classChar == ClassChar::Player;
    if (player) {
        engine::Ref<PlayerControl> control(root->gameObject()->GetComponent<PlayerControl>());
        _UpdateRotateFast = [control] {
            if (control) control->CheckToIdle();
        };
    }
    gameObject()->tag = "posWeapon";
    blocked = true;
    if (int layer = engine::Layers::NameToLayer("WithDefault"); layer >= 0) gameObject()->SetLayer(layer);
    // Until ReadyCheck() an enemy's hand reports busy, while a player's hand reports free although
    // `blocked` is set.
    status->bPicked = !player;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) {
        circle->SetIsTrigger(true);
        circle->SetRadius(player ? kReachPlayer : kReachEnemy);
    }
    // An enemy's AI drives this hand toward weapons and hears of its grips.
    auto* ai = player ? nullptr : root->gameObject()->GetComponent<AIMovement>();
    // The AI's reach component goes on the object with the joint, or on the hand limb when no
    // joint was found.
    engine::Transform* limb = fj2d ? fj2d->transform() : Hand();
    if (ai && limb) {
        engine::Ref<AIMovement> aiRef(ai);
        _UpdateRotateFast = [aiRef] {
            if (aiRef) aiRef->PickWeapon();
        };
        auto* reach = limb->gameObject()->AddComponent<AIPickWeapon>();
        reach->status = InterfaceRef<IWeaponHand>::Find(gameObject());
        ai->RegisterAIPickWeapon(reach);
    }
}

void TriggerWeapon::Start() {
    if (classChar == ClassChar::Player) {
        // Depends on the joint that Awake() looked up; the pick assist reads this to find the body
        // to drag.
        status->parentOfRg = fj2d ? fj2d->transform() : Hand();
        if (auto* seams = FightSeams::Current(); seams && seams->RegisterPlayerHand)
            seams->RegisterPlayerHand(bLeft, status.get());
        engine::Ref<TriggerWeapon> self(this);
        status->Unfreeze = [self] {
            if (self) self->UnFreezeNow();
        };
    }
    // The upper arm's hit count, when the arm did not hand it over itself.
    if (!statusDefence && Hand())
        if (auto* hinge = Hand()->gameObject()->GetComponent<engine::HingeJoint2D>(); hinge && hinge->ConnectedBody())
            statusDefence = hinge->ConnectedBody()->gameObject()->GetComponent<StatusDefence>();
    StartCoroutine(getCacheAT());
    engine::Ref<TriggerWeapon> self(this);
    // Counted in real time, so slowed or paused game time does not delay the hand's first unblock.
    ScheduleRealtime(kReadySeconds, [self] {
        if (self) self->ReadyCheck();
    });
}

// Looks once per frame until the hand limb has its CacheAttack. Until then cacheAttack is null,
// and a weapon gripped in that time counts the hand's attack as 0.
engine::Routine TriggerWeapon::getCacheAT() {
    while (!cacheAttack) {
        if (Hand()) cacheAttack = Hand()->gameObject()->GetComponent<CacheAttack>();
        if (cacheAttack) co_return;
        co_await engine::NextFrame{};
    }
}

// Clears both records together, for either side; this is the first moment an enemy's hand reports
// free.
void TriggerWeapon::ReadyCheck() {
    blocked = false;
    if (status) status->bPicked = false;
}

void TriggerWeapon::SetFrequency(float f) {
    if (fj2d) fj2d->SetFrequency(f);
}

void TriggerWeapon::PickWeapon() {
    if (_UpdateRotateFast) _UpdateRotateFast();
    blocked = true;
    if (status) status->bPicked = true;
    // Computed from the stored resting value, so repeated grips do not add up: a resting 5 gives
    // 20 each time.
    SetFrequency(fFrequency * 4);
}

// Softens the joint back to its resting frequency but keeps the hand busy for the side's delay, 2
// game seconds for the player and 4.5 for the others.
void TriggerWeapon::Freeze() {
    blocked = true;
    if (status) status->bPicked = true;
    SetFrequency(fFrequency);
    StartCoroutine(UnFreeze(classChar == ClassChar::Player ? kUnfreezePlayer : kUnfreezeEnemy));
}

engine::Routine TriggerWeapon::UnFreeze(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (bUnFreezeNow) {
        bUnFreezeNow = false;
        co_return;
    }
    blocked = false;
    if (status) status->bPicked = false;
}

void TriggerWeapon::UnFreezeNow() {
    StopAllCoroutines();
    bUnFreezeNow = true;
    blocked = false;
    if (status) status->bPicked = false;
}

}  // namespace game
