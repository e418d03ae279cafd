// The weapon body: grip, turn into the hand, strikes and wear, drop and settling.
#include "game/combat/weapons/WeaponControl.h"


#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/combat/weapons/WeaponPick.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/hits/DamageUnit.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/ObjectPool.h"
#include "game/fighters/hits/Defeat.h"

namespace game {

namespace {
/// Degrees in (-180, 180].
float Wrap(float a) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 270 becomes -90, and -540 becomes -180 and then 180.
    a = std::fmod(a, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
/// `from` turned toward `to` by at most `step` degrees along the shorter arc.
float TurnToward(float from, float to, float step) {
    // From 350 toward 0 the wrapped difference is +10, so a step of 4 gives 354 rather than
    // turning back through 180.
    float delta = Wrap(to - from);
    // Returns the target itself on the last step; the callers rely on this when they compare the
    // angle with exactly 0.
    if (std::fabs(delta) <= step) return to;
    return from + (delta > 0 ? step : -step);
}
AudioManager* Audio() { return AudioManager::HasInstance() ? AudioManager::Instance() : nullptr; }
}  // namespace

void WeaponControl::Awake() {
    rg2d = GetComponent<engine::Rigidbody2D>();
    if (rg2d) {
        rg2d->SetMass(0.8f);
        rg2d->SetLinearDrag(0);
        rg2d->SetAngularDrag(0);
    }
    cacheWP = gameObject()->AddComponent<CacheWeapon>();
    if (auto* t = transform()->Find("Collider")) _collider = t->gameObject();
    layerDefault = engine::Layers::NameToLayer("WeaponIdle");
    // The idle layer goes onto the collider object through a ChangeLayer component, which
    // SetSide() looks up again on every change of side.
    if (_collider) _collider->AddComponent<ChangeLayer>()->ChangeLayerAll(layerDefault);
    bPicked = false;
    cacheWP->bPicked = false;
    if (!fixedJoint2D) fixedJoint2D = GetComponent<engine::FixedJoint2D>();
    if (fixedJoint2D) fixedJoint2D->enabled = false;
    if (!cacheAT) cacheAT = GetComponent<CacheAttack>();
    engine::Ref<WeaponControl> self(this);
    cacheCollision = gameObject()->AddComponent<CacheCollision>();
    cacheCollision->onCollision = [self](engine::Vec2 v) {
        if (self) self->OnAttack(v);
    };
    gameObject()->AddComponent<CacheCollisionWeapon>()->RagdollCantro = _ragdollCantro;
    gameObject()->tag = "Weapon";
    if (!wConnect) wConnect = GetComponentInChildren<WeaponConnect>();
    if (wConnect) wConnect->ChangeLayer(layerDefault, "Weapon", "");
    Idle();
}

void WeaponControl::Start() {
    engine::Ref<WeaponControl> self(this);
    if (cacheAT)
        cacheAT->onAttack = [self](engine::Vec2 v) {
            if (self) self->OnAttack(v);
        };
    rg2d = GetComponent<engine::Rigidbody2D>();
    layerP = engine::Layers::NameToLayer(tagPrefixofP);
    layerE = engine::Layers::NameToLayer(tagPrefixofE);
    subs_.Add(EventID::BreakWeapon, [self](const EventParam&) {
        if (self) self->BreakWeapon();
    });
}

void WeaponControl::Idle() {
    // A free weapon does not spin; PickWeapon() lifts this freeze for the next holder.
    if (rg2d) rg2d->SetFreezeRotation(true);
}

void WeaponControl::SetSide(int layer, const std::string& tag) {
    gameObject()->tag = tag;
    // The tag changes in any case; without a collider or with an unknown layer, only the layer
    // part is skipped.
    if (!_collider || layer < 0) return;
    _collider->SetLayer(layer);
    if (auto* change = _collider->GetComponent<ChangeLayer>()) change->ChangeLayerAll(layer);
}

// Hands the weapon to a fighter: it takes over the hand's data, parents itself to the hand limb,
// switches to the holder's side and then starts the turn into the hand. A null trigger or a
// missing body returns before anything has changed.
void WeaponControl::PickWeapon(TriggerWeapon* trigger) {
    if (!trigger || !rg2d) return;
    if (cacheWP && cacheWP->stopPing) cacheWP->stopPing();
    if (cacheAT) cacheAT->hited = false;
    if (auto* audio = Audio()) audio->PlayPickWP();

    // Contacts are ignored until ConnectHand() sets this again.
    bReady = false;
    statusDefence = trigger->statusDefence;
    engine::Ref<TriggerWeapon> hand(trigger);
    // Kept apart from holderStatus_, which Drop() clears, because the hand is frozen only after
    // the dropped weapon has settled.
    freezeTriggerWeapon = [hand] {
        if (hand) hand->Freeze();
    };
    rg2d->SetFreezeRotation(false);
    // Kinematic during the turn, so that physics does not work against the scripted rotation and
    // position.
    rg2d->SetBodyType(engine::RigidbodyType2D::Kinematic);
    bPicked = true;
    if (cacheWP) cacheWP->bPicked = true;
    if (cacheAT) cacheAT->ATK = DamageUnit::WP_ATKBonus(trigger->cacheAttack ? trigger->cacheAttack->ATK : 0, ATKBonus);
    // Must follow the line that sets ATK, since the chained part copies that value.
    if (wConnect && cacheAT) wConnect->PickWP(cacheAT.get());

    engine::Transform* handLimb = trigger->Hand();
    auto* handBody = handLimb ? handLimb->gameObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (fixedJoint2D) fixedJoint2D->SetConnectedBody(handBody);
    transform()->SetParent(handLimb, true);
    // The holder's own limbs never touch its weapon (nor count as blocked strikes).
    rg2d->SetCollisionGroup(handBody ? handBody->CollisionGroup() : 0);
    // Reads the group back from the body, so it has to come after the body has been given the
    // holder's group.
    if (wConnect) wConnect->SetCollisionGroup(rg2d->CollisionGroup());

    // The trigger is a child of the same limb the weapon is now parented to, so its local position
    // serves directly as the weapon's.
    engine::Vec2 grip = trigger->transform()->LocalPosition();
    _ragdollCantro = trigger->_ragdollCantro;
    transform()->SetLocalPosition(grip);
    // The absolute value keeps repeated grips from flipping the mirror: a scale x of -1.2 gives
    // 1.2, then (-1.2, 1.2) in the left hand and (1.2, 1.2) in the right.
    float sx = std::fabs(transform()->LocalScale().x);
    transform()->SetLocalScale(trigger->bLeft ? engine::Vec2{-sx, sx} : engine::Vec2{sx, sx});
    // Starts a quarter turn away from the final angle of 0; at 100 degrees per second the turn
    // takes about 0.9 s.
    transform()->SetLocalRotation(trigger->bLeft ? -90.f : 90.f);

    classChar = trigger->classChar;
    // Any class other than Player, None included, is given the enemy side.
    if (classChar == ClassChar::Player) {
        SetSide(layerP, tagPrefixofP);
        AntiTag = tagPrefixofE;
        if (wConnect) wConnect->ChangeLayer(layerP, tagPrefixofP, tagPrefixofE);
    } else {
        SetSide(layerE, tagPrefixofE);
        AntiTag = tagPrefixofP;
        if (wConnect) wConnect->ChangeLayer(layerE, tagPrefixofE, tagPrefixofP);
    }
    holderStatus_ = trigger->status;
    engine::Ref<WeaponControl> self(this);
    // Lets the hand's status drop this weapon, as the pick assist does before a swap.
    if (trigger->status)
        trigger->status->cbDrop = [self] {
            if (self) self->CallDrop();
        };
    // Needs classChar, which selects the source of the thresholds.
    TakeRatioDrop();
    connect_ = StartCoroutine(ConnectHand(grip));
}

engine::Routine WeaponControl::ConnectHand(engine::Vec2 grip) {
    while (true) {
        float r = TurnToward(transform()->LocalRotation(), 0, 100.f * engine::Time::deltaTime);
        transform()->SetLocalRotation(r);
        // Pinned again on each frame of the turn, so the weapon stays at the grip while the hand
        // moves.
        transform()->SetLocalPosition(grip);
        if (r == 0) {
            // Only once the angle is 0 does the body become dynamic and the joint hold it, so the
            // weapon is fixed in its final pose. Gravity stays off while it is held.
            rg2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
            if (fixedJoint2D) fixedJoint2D->enabled = true;
            rg2d->SetGravityScale(0);
            bReady = true;
            spdlog::debug("ConnectHand Done !");
            // The chained part wakes one frame after the weapon's own joint has been enabled.
            co_await engine::NextFrame{};
            if (cacheAT) cacheAT->hited = false;
            if (wConnect) wConnect->WeaponReady(classChar);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void WeaponControl::TakeRatioDrop() {
    if (classChar == ClassChar::Player) {
        // The ratios are scaled to whole counts and rounded down: 0.35 becomes 3.
        for (int i = 0; i < 3; ++i) dameCountDrop[size_t(i)] = int(std::floor(ratioDrop[size_t(i)] * 10.f));
        return;
    }
    auto* manager = WeaponManager::Instance.get();
    // Without a manager all thresholds are 0, so the first clash makes an enemy drop its weapon.
    dameCountDrop = manager ? manager->EnemyRatioDrop : std::array<int, 3>{};
}

// Tells whether the wear has reached the limit for the holder's strength, and resets the wear when
// it has. Strength up to 1, or no defence data, uses the first threshold, 2 the second and
// anything above the third.
bool WeaponControl::CheckDrop() {
    int strength = statusDefence ? statusDefence->iStrength : 0;
    size_t i = strength <= 1 ? 0 : strength == 2 ? 1 : 2;
    // Integer halves: a threshold of 3 holds at a wear of 5 (5 / 2 = 2) and gives way at 6, which
    // is six limb clashes or three weapon clashes.
    if (countDame / 2 >= dameCountDrop[i]) {
        countDame = 0;
        return true;
    }
    return false;
}

// The weapon recoils against v, and the holder's ragdoll is told of the same reversed direction.
void WeaponControl::OnAttack(engine::Vec2 v) {
    if (rg2d) rg2d->AddForce(v * -1500.f);
    if (_ragdollCantro) _ragdollCantro(v * -1.f, true);
}

void WeaponControl::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (PlayerLogic::bEndWeapon) {
        enabled = false;
        return;
    }
    // Counts only while the weapon is held and fully turned into the hand, and not within the
    // short lock after the last clash.
    if (!statusDefence || !bPicked || !bReady || !cacheCollision || cacheCollision->collisioned || !c.rigidbody) return;
    auto clash = ReadWeaponClash(c, gameObject(), AntiTag);
    if (!clash) return;
    cacheCollision->collisioned = true;
    engine::Ref<WeaponControl> self(this);
    OnAttack(clash->direction);
    // The recoil calls into the holder's ragdoll, so the weapon is checked again before its
    // members are used.
    if (!self) return;
    PlayWeaponClash(*clash, classChar);
    // A clash with another weapon wears the grip twice as fast as one with a limb.
    countDame += clash->limb ? 1 : 2;
    if (!self) return;
    if (CheckDrop()) Drop();
    resetColl_ = ScheduleGameTime(0.1f, [self] {
        if (self && self->cacheCollision) self->cacheCollision->collisioned = false;
    });
}

// Undoes the grip: mirror, side, hand link, parent and collision group are all reset before the
// weapon hops up and _Drop() settles it.
void WeaponControl::Drop() {
    float sx = std::fabs(transform()->LocalScale().x);
    transform()->SetLocalScale({sx, sx});
    statusDefence = nullptr;
    spdlog::info("WeaponControl Drop Weapon");
    bPicked = false;
    if (cacheWP) cacheWP->bPicked = false;
    countDame = 0;
    if (fixedJoint2D) fixedJoint2D->enabled = false;
    SetSide(layerDefault, "Weapon");
    AntiTag.clear();
    if (wConnect) wConnect->ChangeLayer(layerDefault, "Weapon", "");
    if (cacheAT) cacheAT->hited = true;
    // The hand that held it can no longer drop it.
    if (holderStatus_) holderStatus_->cbDrop = nullptr;
    holderStatus_ = nullptr;
    transform()->SetParent(nullptr, true);
    if (!rg2d) return;
    rg2d->SetCollisionGroup(0);
    // Dropped while still turning into the hand: the turn has to stop, or it would later enable
    // the joint on a free weapon, and the body is still kinematic.
    if (!bReady) {
        StopAllCoroutines();
        bReady = true;
        rg2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    if (wConnect) {
        wConnect->Sleep();
        wConnect->SetCollisionGroup(0);
    }
    // Motion gained in the hand is cleared, so the upward hop does not depend on how the weapon
    // was swung.
    rg2d->SetVelocity({});
    rg2d->SetAngularVelocity(0);
    rg2d->SetGravityScale(1);
    rg2d->AddForce({0, 500});
    drop_ = StartCoroutine(_Drop());
}

engine::Routine WeaponControl::_Drop() {
    float timer = 0;
    while (true) {
        float a = TurnToward(Wrap(rg2d->Rotation()), 0, 100.f * engine::Time::deltaTime);
        rg2d->SetRotation(a);
        timer += engine::Time::deltaTime;
        // The turn toward 0 lasts at most one second: from 60 degrees it ends after 0.6 s, while
        // from 170 it stops with about 70 left, and Idle() then freezes that angle.
        if (a == 0 || timer >= 1) break;
        co_await engine::NextFrame{};
    }
    Idle();
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.5f};
    if (freezeTriggerWeapon) freezeTriggerWeapon();
    // Gripped again meanwhile (by another part of the weapon): it stays held.
    if (bPicked) co_return;
    // Offered again only now, after the turn and the half-second wait, so a weapon still in its
    // hop is not announced as free.
    if (auto* pick = GetComponent<WeaponPick>()) pick->picked = false;
    if (cacheWP) {
        cacheWP->bReadyForCheck = true;
        if (cacheWP->resetPing) cacheWP->resetPing();
    }
}

void WeaponControl::BreakWeapon() {
    WeaponData::bWeaponAvailaible = false;
    // Drops only a weapon that is settled in a hand; one still turning into it is left as it is.
    if (bPicked && bReady) Drop();
}

}  // namespace game
