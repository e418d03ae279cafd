// The weapon's chained second part and its links.
#include "game/combat/weapons/WeaponConnect.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponPick.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/hits/Defeat.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/audio/AudioManager.h"

namespace game {

namespace {
// Drives the chained part of a weapon between two states. Asleep, its bodies are kinematic, its
// joints are off and its contact lock is closed; awake, it is simulated, jointed and able to
// clash. The weapon body calls PickWP() at the grip, WeaponReady() once it has finished turning
// into the hand, and Sleep() on a drop. The clash helpers here also serve the weapon body, so both
// parts judge and play contacts alike. Sound is skipped when no audio manager exists.
AudioManager* Audio() { return AudioManager::HasInstance() ? AudioManager::Instance() : nullptr; }
}  // namespace

void RopeConnect::Awake() {
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
    if (!hj2d) hj2d = GetComponent<engine::HingeJoint2D>();
    // Taken before any physics moves the link; Sleep() and Ready() both return it to this pose.
    localOriginalPos = transform()->LocalPosition();
    localQua = transform()->LocalRotation();
}

void RopeConnect::Sleep() {
    if (hj2d) hj2d->enabled = false;
    if (rg2d) {
        rg2d->SetBodyType(engine::RigidbodyType2D::Kinematic);
        // A kinematic body keeps moving at its last velocity, so both velocities are cleared or
        // the link would drift off the weapon.
        rg2d->SetVelocity({});
        rg2d->SetAngularVelocity(0);
    }
    transform()->SetLocalPosition(localOriginalPos);
    transform()->SetLocalRotation(localQua);
}

// The pose is restored first and the hinge enabled last, so that the joint takes hold with the
// link at rest instead of pulling it in from wherever it was.
void RopeConnect::Ready() {
    transform()->SetLocalPosition(localOriginalPos);
    transform()->SetLocalRotation(localQua);
    if (rg2d) {
        rg2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
        rg2d->SetVelocity({});
        rg2d->SetAngularVelocity(0);
    }
    if (hj2d) hj2d->enabled = true;
}

void WeaponConnect::Awake() {
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
    if (!fj2d) fj2d = GetComponent<engine::FixedJoint2D>();
    if (!cacheATK) cacheATK = GetComponent<CacheAttack>();
    if (!cacheCollision) cacheCollision = GetComponent<CacheCollision>();
    localOriginalPos = transform()->LocalPosition();
    // Looked up while the weapon is still the root of its own hierarchy. After a grip the weapon
    // is parented to a hand, and the root would be the fighter.
    engine::Ref<WeaponControl> weapon(transform()->Root()->gameObject()->GetComponent<WeaponControl>());
    Connect = [weapon](TriggerWeapon* trigger) {
        if (weapon) weapon->PickWeapon(trigger);
    };
}

void WeaponConnect::Start() {
    engine::Ref<WeaponConnect> self(this);
    if (cacheATK)
        cacheATK->onAttack = [self](engine::Vec2 v) {
            if (self) self->OnAttack(v);
        };
    Sleep();
}

void WeaponConnect::PickWeapon(TriggerWeapon* trigger) {
    if (!bPicked && Connect) Connect(trigger);
}

void WeaponConnect::PickWP(const CacheAttack* AT) {
    bPicked = true;
    // Copies the value the weapon has already worked out for this holder, bonus included; later
    // changes to the weapon's attack do not reach the part.
    if (cacheATK && AT) cacheATK->ATK = AT->ATK;
}

void WeaponConnect::Sleep() {
    // A pending unlock from an earlier clash would otherwise reopen the contact lock that is
    // closed below.
    StopCoroutine(resetColl_);
    if (auto* pick = GetComponent<WeaponPick>()) {
        // Makes the part's own pick trigger available again, so that the free weapon can be
        // gripped by this part too.
        pick->picked = false;
        if (pick->cacheWP) pick->cacheWP->bReadyForCheck = true;
    }
    engine::Ref<WeaponConnect> self(this);
    if (cacheCollision) {
        // The closed lock makes OnCollisionEnter2D() return early until WeaponReady() opens it.
        cacheCollision->collisioned = true;
        cacheCollision->onCollision = [self](engine::Vec2 v) {
            if (self) self->OnAttack(v);
        };
    }
    bPicked = false;
    if (rg2d) {
        rg2d->SetBodyType(engine::RigidbodyType2D::Kinematic);
        rg2d->SetVelocity({});
        rg2d->SetAngularVelocity(0);
        // Takes the body out of the simulation altogether; it then simply follows its parent
        // transform.
        rg2d->SetSimulated(false);
    }
    transform()->SetLocalPosition(localOriginalPos);
    transform()->SetLocalRotation(localQuaReady);
    if (fj2d) fj2d->enabled = false;
    for (auto& rope : ropes)
        if (rope) rope->Sleep();
}

// Wakes the chain from the weapon outward: links first, then the part's body, and the joint to the
// last link at the end. Every piece is back in its resting pose before it becomes dynamic, which
// keeps the joints from starting under strain.
void WeaponConnect::WeaponReady(ClassChar side) {
    classChar = side;
    if (cacheATK) cacheATK->hited = false;
    transform()->SetLocalPosition(localOriginalPos);
    transform()->SetLocalRotation(localQuaReady);
    for (auto& rope : ropes)
        if (rope) rope->Ready();
    if (rg2d) {
        rg2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
        rg2d->SetVelocity({});
        rg2d->SetAngularVelocity(0);
        rg2d->SetSimulated(true);
    }
    if (cacheCollision) cacheCollision->collisioned = false;
    if (fj2d) fj2d->enabled = true;
}

void WeaponConnect::ChangeLayer(int layer, const std::string& tag, const std::string& antiTag) {
    gameObject()->tag = tag;
    _Antitag = antiTag;
    // A negative layer means the name was not found; the tags still change, but the objects keep
    // their old layer.
    if (layer < 0) return;
    for (auto& part : parts)
        if (part) part->SetLayer(layer);
}

void WeaponConnect::SetCollisionGroup(int group) {
    if (rg2d) rg2d->SetCollisionGroup(group);
    for (auto& rope : ropes)
        if (rope && rope->rg2d) rope->rg2d->SetCollisionGroup(group);
}

void WeaponConnect::OnAttack(engine::Vec2 v) {
    if (rg2d) rg2d->AddForce(v * 1500.f);
}

// Returns nothing when the contact is no clash. The caller must have checked that c.rigidbody is
// set, since it is used here without a test.
std::optional<WeaponClash> ReadWeaponClash(const engine::Collision2D& c, engine::GameObject* part, const std::string& antiTag) {
    WeaponClash clash;
    clash.other = c.rigidbody->gameObject();
    clash.limb = clash.other->CompareTag("Attack");
    // A free weapon has an empty opposing tag, which must not match anything.
    const bool weapon = !antiTag.empty() && clash.other->CompareTag(antiTag);
    if (!clash.limb && !weapon) return std::nullopt;
    clash.otherClash = clash.other->GetComponent<CacheCollision>();
    if (clash.otherClash && clash.otherClash->bOver) return std::nullopt;
    // Held by a defeated fighter, or met by one: no push, no wear.
    if (FighterDefeated(part) || FighterDefeated(clash.other)) return std::nullopt;
    const engine::Vec2 otherPos = clash.other->transform()->Position();
    // A unit vector: a part at (1, 0) and the other side at (4, 4) differ by (3, 4), giving (0.6,
    // 0.8).
    clash.direction = (otherPos - part->transform()->Position()).Normalized();
    // A contact point of exactly (0, 0) is treated as absent, and the other body's position is
    // used for the effects.
    clash.at = c.contactCount > 0 && !(c.contacts[0].point == engine::Vec2{}) ? c.contacts[0].point : otherPos;
    return clash;
}

void PlayWeaponClash(const WeaponClash& clash, ClassChar side) {
    if (clash.limb) {
        if (clash.otherClash) clash.otherClash->_OnCollision(clash.direction * 1.5f);
        if (EffectManager::Instance) EffectManager::Instance->PlaySmoke(clash.at);
        if (auto* audio = Audio()) audio->PlayKick();
    } else if (side == ClassChar::Player) {
        if (clash.otherClash) clash.otherClash->_OnCollision(clash.direction * -1.f);
        if (EffectManager::Instance) EffectManager::Instance->PlaySmokeWeapon(clash.at);
        if (auto* audio = Audio()) audio->PlayWPCollision();
    }
}

void WeaponConnect::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (PlayerLogic::bEndWeapon) {
        enabled = false;
        return;
    }
    if (!bPicked || !cacheCollision || cacheCollision->collisioned || !c.rigidbody) return;
    auto clash = ReadWeaponClash(c, gameObject(), _Antitag);
    if (!clash) return;
    // Locked before the push and the effects, so that further contacts in the next 0.25 s of game
    // time are ignored.
    cacheCollision->collisioned = true;
    engine::Ref<WeaponConnect> self(this);
    OnAttack(clash->direction);
    PlayWeaponClash(*clash, classChar);
    // The clash runs callbacks of the other side, so this part is checked again before its members
    // are used.
    if (!self) return;
    resetColl_ = ScheduleGameTime(0.25f, [self] {
        if (self && self->cacheCollision) self->cacheCollision->collisioned = false;
    });
}

}  // namespace game
