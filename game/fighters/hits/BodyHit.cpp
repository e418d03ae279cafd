// Limb contacts turned into hits, clashes and breaks; the hit flash and the bone overlay.
#include "game/fighters/hits/BodyHit.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/RagdollControl.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/DamageUnit.h"
#include "game/fighters/hits/Defeat.h"
#include "game/fighters/hits/ObjectHit.h"
#include "game/fighters/seams/FightRouter.h"
#include "game/fighters/seams/HitHooks.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/GameData.h"

namespace game {

namespace {

// Turns limb contacts into damage, pushes, clashes and deaths. Awake finds the sprites and the
// fighter's components; Start adds the caches for the limb's role and wires their callbacks to the
// push methods. OnCollisionEnter2D sends defending limbs to HitTaken and attack limbs to Clash.
// HitTaken changes the health, pushes both sides and starts the flash, or ends the fighter through
// Defeated. A flash holds locks on the limb, its attacker and its fighter until ReleaseFlash
// clears them.
engine::SpriteRenderer* FirstChildSprite(engine::Transform* t) {
    if (!t || t->ChildCount() == 0) return nullptr;
    return t->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
}

EffectManager* Fx() { return EffectManager::Instance.get(); }

void Play(const char* name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void PlayKick() {
    if (auto* audio = AudioManager::Instance()) audio->PlayKick();
}

void SlowMotion(const char* text) { PostEvent(EventID::SlowMotion, std::string(text)); }

}  // namespace

void BodyHit::Awake() {
    // Limb -> main sprite -> hit flash -> bone.
    if (transform()->ChildCount() > 0) {
        engine::Transform* main = transform()->GetChild(0);
        sprHit = FirstChildSprite(main);
        if (sprHit && sprHit->transform()->ChildCount() > 0) {
            sprBone = FirstChildSprite(sprHit->transform());
            if (sprBone) sprBone->enabled = false;
        }
    }
    status = GetComponentInParent<StatusKv>();
    healthScript = GetComponentInParent<HealthScript>();
    // The limb's id and role come from PartBody when there is one. They are needed before Start,
    // which picks the caches by role.
    part_ = GetComponent<PartBody>();
    if (part_) {
        bodyId = part_->bodyId;
        bodyType = part_->bodyType;
    }
    criticalType = CriticalManager::criticalType(bodyId);
}

// Red stands in until Start has loaded the config.
engine::Color BodyHit::ColorHit() const { return _hitAnimConfig ? _hitAnimConfig->colorHit : engine::Color::Red(); }

// Falls back to the limb's own position when no ragdoll root is known.
engine::Vec2 BodyHit::RootPosition() const {
    return ragdollCcontrol && ragdollCcontrol->tBodyT ? ragdollCcontrol->tBodyT->Position() : transform()->Position();
}

void BodyHit::Start() {
    auto* config = GetComponentInParent<CharacterConfig>();
    _hitAnimConfig = HitAnimConfig::Load(config ? config->characterID : CharacterID::None);
    if (part_) part_->SetColorHit(ColorHit());
    curve = _hitAnimConfig->curve;
    colorTemp = ColorHit();
    if (sprHit) {
        sprHit->color = colorTemp;
        sprHit->enabled = false;  // shown only while a flash runs
        sprHit->gameObject()->SetActive(true);
    }

    ragdollCcontrol = GetComponentInParent<RagdollControl>();
    rg2d = GetComponent<engine::Rigidbody2D>();
    bOver = false;
    bBreak = false;

    bPlayer = status && status->classChar == ClassChar::Player;
    bSex = config && config->bSexy;
    ATKbase = config ? config->format.ATK.Value : 0;
    DEFBase = config ? config->format.DEF.Value : 0;
    engine::Transform* root = ragdollCcontrol ? ragdollCcontrol->tBodyT.get() : nullptr;

    // Semi counts as both roles: it gets an attack and a defence cache. The collision cache goes
    // to pure Attack limbs only, so Semi limbs never clash.
    const bool attack = bodyType == BodyType::Attack || bodyType == BodyType::Semi;
    const bool defence = bodyType == BodyType::Defence || bodyType == BodyType::Semi;
    if (attack) {
        cacheAttack = GetComponent<CacheAttack>();
        if (!cacheAttack) cacheAttack = gameObject()->AddComponent<CacheAttack>();
        cacheAttack->ATK = ATKbase;
        cacheAttack->tBodyT = root;
        cacheAttack->_NAME = CriticalManager::ATTACK_NamePartBody(bodyId);
    }
    if (bodyType == BodyType::Attack) {
        cacheCollision = GetComponent<CacheCollision>();
        if (!cacheCollision) cacheCollision = gameObject()->AddComponent<CacheCollision>();
        engine::Ref<BodyHit> self(this);
        // Called when this limb is the struck partner of a clash; the limb that starts one pushes
        // itself in Clash.
        cacheCollision->onCollision = [self](engine::Vec2 d) {
            if (self) self->adFroceATK_ATK(d);
        };
        cacheCollision->tBodyT = root;
    }
    if (defence) {
        cacheDefence = GetComponent<CacheDefence>();
        if (!cacheDefence) cacheDefence = gameObject()->AddComponent<CacheDefence>();
        cacheDefence->DEF = DEFBase;
        cacheDefence->NAME = CriticalManager::Defence_NamePartBody(bodyId);
    }

    if (cacheAttack) {
        engine::Ref<BodyHit> self(this);
        // Brings the push of a landed hit back to the attacker's own ragdoll.
        cacheAttack->onAttack = [self](engine::Vec2 d) {
            if (self) self->adForceRagdoll(d);
        };
        if (bPlayer) {
            HitHooks::CallRegisterUpATK(this, [self](float ratio) {
                if (self) self->UpATK(ratio);
            });
            if (GameData::GetBeforeUP(UPGRADE_TYPE::ATK)) {
                // Adds 15 %, so 200 becomes 230. The cache took its copy of ATKbase earlier and
                // has to be written again.
                ATKbase += ATKbase * 0.15f;
                cacheAttack->ATK = ATKbase;
            }
            // The defence boost hardens the limbs that both strike and defend; the head and torso keep theirs.
            if (GameData::GetBeforeUP(UPGRADE_TYPE::DEF)) {
                DEFBase += DEFBase * 0.15f;
                if (cacheDefence) cacheDefence->DEF = DEFBase;
            }
        }
    }
    tagWeapon = bPlayer ? "WofE" : "WofP";
    if (cacheDefence) cacheDefence->bSex = bSex;

    // Traps hurt every limb on their own.
    auto* trap = GetComponent<ObjectHit>();
    if (!trap) trap = gameObject()->AddComponent<ObjectHit>();
    engine::Ref<BodyHit> self(this);
    // Runs after the root, colour, curve and player flag are worked out, because it takes them
    // all. Trap pushes and deaths then go through the same methods as limb hits.
    trap->Setup(
        sprHit.get(), curve, colorTemp, _hitAnimConfig->speedMultiplier, healthScript.get(), bPlayer,
        [self](engine::Vec2 d) {
            if (self) self->adForceRagdoll(d);
        },
        root, bSex, ColorHit());
    trap->onDefeated = [self] {
        if (self) self->Defeated();
    };
}

// Undoes Over for this limb and its caches; the fighter's status->bOver and this limb's bBreak are
// left as they are.
void BodyHit::Reset() {
    bOver = false;
    if (cacheAttack) cacheAttack->bOver = false;
    if (cacheCollision) cacheCollision->bOver = false;
}

// A Semi limb stops striking, an Attack limb stops striking and clashing, and a Defence limb sets
// only its own flag.
void BodyHit::Over() {
    bOver = true;
    if (bodyType == BodyType::Semi && cacheAttack) cacheAttack->bOver = true;
    if (bodyType == BodyType::Attack) {
        if (cacheAttack) cacheAttack->bOver = true;
        if (cacheCollision) cacheCollision->bOver = true;
    }
}

void BodyHit::UpATK(float ratio) {
    ATKbase = atkBoosts_.Apply(ATKbase, ratio);
    // HitTaken reads the attack value from the cache, not from ATKbase, so a boost has no effect
    // on damage until it is copied here.
    if (cacheAttack) cacheAttack->ATK = ATKbase;
}

void BodyHit::Force(engine::Vec2 power) {
    if (rg2d) rg2d->AddForce(power);
}

// The length of dir is the strength: a direction times 5 pushes both the fighter and the limb five
// times as hard as the bare direction.
void BodyHit::adForceRagdoll(engine::Vec2 dir) {
    if (ragdollCcontrol) ragdollCcontrol->OnHit(dir, true);
    Force(dir * ConfigBase::forcePartHit);
}

void BodyHit::adFroceATK_ATK(engine::Vec2 dir) {
    if (ragdollCcontrol) ragdollCcontrol->OnHit(dir, false);
    Force(dir * ConfigBase::forcePartHit);
}

engine::Vec2 BodyHit::ContactPoint(const engine::Collision2D& c, engine::GameObject* other) const {
    // A point at exactly (0, 0) counts as not filled in, and the other object's position is used
    // instead.
    if (c.contactCount > 0 && !(c.contacts[0].point == engine::Vec2{})) return c.contacts[0].point;
    return other->transform()->Position();
}

void BodyHit::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* other = c.gameObject;
    if (!other || !status) return;
    switch (bodyType) {
        case BodyType::Defence:
        case BodyType::Semi:
            // A defeated fighter takes no further hits. The one thing a contact can still do is
            // break an enemy's limb while the finish runs, once per limb because of bBreak.
            if (status->bOver) {
                bool enemy = status->classChar == ClassChar::Enemy;
                if (enemy && !bBreak && HitHooks::Powing()) {
                    bBreak = true;
                    if (part_) part_->Break();
                    if (healthScript) healthScript->RemoveEnemy();
                }
                return;
            }
            HitTaken(c, other);
            return;
        case BodyType::Attack:
            Clash(c, other);
            return;
        case BodyType::None:
            return;
    }
}

void BodyHit::HitTaken(const engine::Collision2D& c, engine::GameObject* other) {
    // hited blocks this limb, while bHiting blocks the whole fighter: as long as one limb flashes,
    // its other limbs take no hit either.
    if (hited || status->bHiting || !cacheDefence) return;
    // A fighter whose health has not started, or whose survival revival is being decided, takes no hit: its
    // health would answer "dead" and the hit would run the kill path.
    if (!healthScript || !healthScript->Check || healthScript->bCheckRevival) return;
    const bool weapon = other->CompareTag(tagWeapon);
    if (!weapon && !other->CompareTag("Attack") && !other->CompareTag("Semi")) return;
    auto* AT = other->GetComponent<CacheAttack>();
    // An attacker whose last hit is still being resolved cannot land another, so one swing does
    // not count on several limbs.
    if (!AT || AT->hited || AT->bOver) return;
    // A defeated fighter's limbs and held weapons strike nothing, from the hit that defeated it on.
    if (FighterDefeated(other)) return;

    engine::Vec2 p = ContactPoint(c, other);
    // Points from the contact towards this fighter's root, so pushes along d drive it away from
    // the blow. A contact at (2, 1) with the root at (0, 1) gives (-1, 0).
    engine::Vec2 d = (RootPosition() - p).Normalized();
    float critical = cacheDefence->CRITICAL(criticalType);
    int damage = DamageUnit::HitDamage(AT->ATK, critical, cacheDefence->DEF);
    // Zeroing the damage here, rather than returning, keeps the contact alive: a shielded player
    // still gets the light push and the kick sound below.
    if (bPlayer && BadLogic::bShield) damage = 0;
    if (auto* router = FightRouter::Get()) bPlayer ? router->DamageOfPlayer(damage) : router->DamageOfEnemy(damage);

    const std::string words = cacheDefence->NAME + " " + AT->_NAME;
    if (damage != 0) {
        cacheDefence->ShowCRITICAL();
        if (auto* fx = Fx()) fx->TextLogKill(p, words);
    }
    // The health change can run code that destroys either side. Both are held by Ref and tested
    // again before later use.
    engine::Ref<BodyHit> self(this);
    engine::Ref<CacheAttack> atRef(AT);
    bool dead = healthScript->ChangeHealth(float(damage));
    if (!self) return;
    // Damaging hits go to the log; misses only at debug level (a scuffle makes many). Nothing is formatted for a
    // level no sink takes.
    const auto level = damage != 0 ? spdlog::level::info : spdlog::level::debug;
    if (spdlog::should_log(level))
        spdlog::log(level, "hit: {} {} {} -> {} ({} hp left{})", other->transform()->Root()->gameObject()->name, words,
                    damage, transform()->Root()->gameObject()->name, engine::Format::General(healthScript->health),
                    dead ? ", dead" : "");

    if (dead) {
        // The fighter may already have been ended, for instance during ChangeHealth; the kill path
        // must not run twice.
        if (status->bOver) return;
        engine::Vec2 rootPos = RootPosition();
        if (auto* fx = Fx()) fx->TextDame(rootPos, float(damage), bPlayer, false);
        OnHit(AT);
        // A dying enemy is thrown twice as hard as a dying player.
        adForceRagdoll(d * (bPlayer ? 5.f : 10.f));
        if (!bPlayer) {
            // The killing attacker recoils against d, with strength 3.
            if (atRef) atRef->OnAttack(d * -3);
            if (auto* fx = Fx()) fx->PlayBloodA(p, ColorHit());
        }
        Defeated();
        return;
    }

    if (damage != 0) {
        SlowMotion("0.6_0.4");
        OnHit(AT);
        if (auto* fx = Fx()) fx->PlayBloodA(transform()->Position(), ColorHit());
        if (auto* cam = CameraControl::Instance.get()) cam->ZoomIn(true);
        float f = weapon ? 5.f : 4.f;
        adForceRagdoll(d * f);
        // A limb bounces back with d * -4, while a weapon is carried on along the victim's push
        // with d * 5.
        if (atRef) atRef->OnAttack(weapon ? d * f : d * -f);
    } else {
        PlayKick();
        float f = weapon ? 1.5f : 1.f;
        adForceRagdoll(d * f);
        if (atRef) {
            atRef->OnAttack(weapon ? d * f : d * -f);
            // OnAttack has just set this lock, and normally ReleaseFlash clears it. A hit without
            // damage starts no flash, so the attacker would stay locked unless it is freed here.
            atRef->hited = false;
        }
    }
    if (auto* fx = Fx()) fx->TextDame(RootPosition(), float(damage), bPlayer, false);
}

void BodyHit::Defeated() {
    // Limb hits and traps can both get here; the first call sets bOver and later ones do nothing.
    if (!status || status->bOver) return;
    // The player's fall only marks the fighter and shows the effects. It neither reports a kill
    // nor calls Over on the limb.
    if (bPlayer) {
        SlowMotion("2_0.1");
        status->bOver = true;
        if (auto* fx = Fx()) fx->GetBloodBreak(transform(), transform()->Position(), ColorHit());
        return;
    }
    FightRouter* router = FightRouter::Get();
    engine::Transform* root = ragdollCcontrol ? ragdollCcontrol->tBodyT.get() : transform()->Root();
    bool cinematic = router && router->CheckCinematic();
    // The cinematic is requested only if the router wants one. If the request is refused, the
    // enemy dies the ordinary way. When it is accepted, bBreak stays false, so later contacts can
    // still break this limb in OnCollisionEnter2D.
    if (cinematic && !HitHooks::CallActionLastHit(root)) {
        engine::Log::WarnOnce("no-last-hit",
                              "BodyHit: no finishing cinematic in this fight; the last enemy dies the ordinary way");
        cinematic = false;
    }
    if (!cinematic) {
        SlowMotion("1_0.2");
        if (auto* fx = Fx()) fx->GetBloodBreak(transform(), transform()->Position(), ColorHit());
        if (router) router->OnKillEnemy(root);
        // Shares bBreak with the break in OnCollisionEnter2D, so this limb calls RemoveEnemy for
        // its fighter at most once.
        if (!bBreak) {
            bBreak = true;
            if (auto* container = GetComponentInParent<RgContainer>()) container->DealthNormal();
            if (healthScript) healthScript->RemoveEnemy();
        }
    }
    status->bOver = true;
    Over();
}

void BodyHit::Clash(const engine::Collision2D& c, engine::GameObject* other) {
    // Only the player's limb starts a clash. The enemy limb gets its own contact event for the
    // same touch and leaves here, so the pushes are not applied twice.
    if (status->classChar != ClassChar::Player || !cacheAttack || !cacheCollision) return;
    if (cacheAttack->bOver || cacheCollision->collisioned || !other->CompareTag("Attack")) return;
    auto* partner = other->GetComponent<CacheCollision>();
    if (!partner || partner->bOver) return;
    if (FighterDefeated(gameObject()) || FighterDefeated(other)) return;
    // Taken before the pushes, so further contacts of this limb start no new clash until the
    // lock's 0.25 s have run out.
    cacheCollision->LockClash();
    engine::Vec2 p = ContactPoint(c, other);
    engine::Vec2 d = (RootPosition() - p).Normalized();
    if (auto* fx = Fx()) fx->PlaySmoke(p);
    adFroceATK_ATK(d);
    // The partner gets the opposite direction and pushes its own fighter through its onCollision
    // callback.
    partner->_OnCollision(d * -1);
    PlayKick();
}

// Sets the three locks' bookkeeping and starts the flash; delayOnHit ends it through ReleaseFlash.
// The attacker's own flag is set separately by OnAttack.
void BodyHit::OnHit(CacheAttack* AT) {
    Play("Punch1");
    float factor = 1;
    if (cacheDefence && cacheDefence->Strength > 1) {
        // Strength 2 shows the bone fully opaque; anything higher starts at 180 / 255, about 0.71.
        boneAlpha = cacheDefence->Strength == 2 ? 255 : 180;
        colorBone.a = boneAlpha / 255.f;
        timerboneAlpha = 1;
        if (sprBone) {
            sprBone->color = colorBone;
            sprBone->enabled = true;
        }
        // Two fades running together would both lower boneAlpha and finish twice as fast.
        _showBone.Stop();
        _showBone = StartCoroutine(ShowBone());
        // The flash of such a hit runs four times as fast, so the limb can also be hit again
        // sooner.
        factor = 4;
    }
    if (status) status->bHiting = true;
    hited = true;
    flashBy_ = AT;
    if (sprHit) {
        sprHit->enabled = true;
        // Copied once, on the first flash: the flash sprite is drawn in the main sprite's layer,
        // two orders above it.
        if (!bSetGraphics && part_ && part_->sprMain) {
            sprHit->sortingLayerName = part_->sprMain->sortingLayerName;
            sprHit->sortingOrder = part_->sprMain->sortingOrder + 2;
            bSetGraphics = true;
        }
    }
    flash_.Stop();
    flash_ = StartCoroutine(delayOnHit(1, factor));
}

// Walks the curve from 0 and fades the flash as it rises: a value of 0.25 gives alpha 0.75. The
// curve has to reach 1, because that alone ends the loop and releases the locks.
engine::Routine BodyHit::delayOnHit(float, float rateSpeed) {
    const float speed = _hitAnimConfig ? _hitAnimConfig->speedMultiplier : 2;
    float t = 0;
    float a = curve.Evaluate(t);
    while (a < 1) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime * speed * rateSpeed;
        a = curve.Evaluate(t);
        // A curve that overshoots to 1.2 would give -0.2, so alpha is held at 0.
        colorTemp.a = std::max(0.f, 1 - a);
        if (sprHit) sprHit->color = colorTemp;
    }
    ReleaseFlash();
}

void BodyHit::ReleaseFlash() {
    // Makes repeated calls harmless. It also keeps a limb that is not flashing from clearing
    // bHiting while another limb's flash holds it.
    if (!hited) return;
    hited = false;
    if (sprHit) sprHit->enabled = false;
    // The attacker may have been destroyed during the flash, hence the test.
    if (flashBy_) flashBy_->hited = false;
    flashBy_ = {};
    if (status) status->bHiting = false;
}

// Holds the bone for timerboneAlpha seconds, then fades by 5 each frame: 51 frames from 255, 36
// from 180. The hold follows game time, the fade follows the frame rate.
engine::Routine BodyHit::ShowBone() {
    while (timerboneAlpha > 0) {
        timerboneAlpha -= engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    while (boneAlpha > 0) {
        // Computed as int and floored at 0, since a negative result would wrap round to a high
        // alpha in uint8_t and the fade would not end.
        boneAlpha = uint8_t(std::max(0, int(boneAlpha) - 5));
        colorBone.a = boneAlpha / 255.f;
        if (sprBone) sprBone->color = colorBone;
        co_await engine::NextFrame{};
    }
    if (sprBone) sprBone->enabled = false;
}

// A flash cut short (the limb's object switched off or destroyed) still frees its attacker and its fighter.
void BodyHit::OnDisable() {
    // If only the component is switched off, the object is still active and the flash keeps its
    // locks.
    if (!gameObject()->activeInHierarchy()) ReleaseFlash();
}

// Does nothing if OnDisable has already released the flash.
void BodyHit::OnDestroy() { ReleaseFlash(); }

}  // namespace game
