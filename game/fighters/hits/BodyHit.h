// A limb's hit handling: its hit caches by role, the hits it takes from opposing attack limbs and weapons
// (damage, hit log, pushes of both sides, slow motion, death and the kill), the clashes the player's attack
// limbs start, the break of a defeated enemy's limb during the finish, and the limb's hit flash and bone overlay.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/body/BodyType.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/hits/CacheCollision.h"
#include "game/fighters/hits/CacheDefence.h"
#include "game/fighters/hits/CriticalManager.h"
#include "game/fighters/hits/HitAnimConfig.h"
#include "game/fighters/seams/PercentBoosts.h"

namespace game {

class RagdollControl;
class StatusKv;
class HealthScript;
class PartBody;

class BodyHit final : public engine::Behaviour, public ILimbHit {
public:
    /// The hit-flash sprite and the bone sprite under it (found when created).
    engine::Ref<engine::SpriteRenderer> sprHit;
    engine::Ref<engine::SpriteRenderer> sprBone;
    engine::Ref<RagdollControl> ragdollCcontrol;
    engine::Ref<engine::Rigidbody2D> rg2d;
    engine::Ref<StatusKv> status;
    engine::Ref<HealthScript> healthScript;
    CriticalType criticalType = CriticalType::None;
    std::string _NAME;
    /// The limb's attack and defence (the fighter's ATK and DEF, raised by boosts and buffs).
    float ATKbase = 0;
    float DEFBase = 0;
    BodyID bodyId = BodyID::None;
    static constexpr const char* pathPrefix = "Config/HitAnimConfig";
    std::shared_ptr<const HitAnimConfig> _hitAnimConfig;
    engine::AnimationCurve curve;
    /// This limb's hit flash runs; it takes no hit meanwhile.
    bool hited = false;
    engine::Color colorTemp = engine::Color::White();
    BodyType bodyType = BodyType::None;
    bool bPlayer = false;
    engine::Ref<CacheAttack> cacheAttack;
    engine::Ref<CacheDefence> cacheDefence;
    engine::Ref<CacheCollision> cacheCollision;
    /// Tag of the weapons that may strike this limb: "WofE" on the player's limbs, "WofP" on an enemy's.
    std::string tagWeapon;
    bool bSex = false;
    bool bSetGraphics = false;
    engine::Color colorBone = engine::Color::White();
    uint8_t boneAlpha = 0;
    /// Seconds of game time before the bone overlay fades.
    float timerboneAlpha = 1;
    engine::RoutineHandle _showBone;
    bool bDown = false;
    /// The limb is out of the fight.
    bool bOver = false;
    /// The limb has already broken its fighter (burst or break).
    bool bBreak = false;

    // ILimbHit
    void SetBodyId(BodyID id) override { bodyId = id; }
    void Over() override;
    void Reset() override;

    /// Attack buff receiver (percent): a start (+p) adds p % of ATKbase, its end (-p) takes exactly that back;
    /// the attack cache follows.
    void UpATK(float ratio);
    /// The hit flash of this limb, struck by `AT`.
    void OnHit(CacheAttack* AT);
    /// A real-hit push on this limb's fighter (knock-back along dir) and 1500 x dir on the limb (newtons).
    void adForceRagdoll(engine::Vec2 dir);
    /// A clash push: the clash knock-back along dir and 1500 x dir on the limb (newtons).
    void adFroceATK_ATK(engine::Vec2 dir);
    /// The end of this limb's fighter once a hit has run its health out (limb hits and traps alike): the player's
    /// fall, or an enemy's kill, burst and report (or the finishing cinematic for a level's last enemy).
    void Defeated();
    /// Adds `power` (newtons, world axes) to the limb's body.
    void Force(engine::Vec2 power);

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PercentBoosts atkBoosts_;
    void HitTaken(const engine::Collision2D& c, engine::GameObject* other);
    void Clash(const engine::Collision2D& c, engine::GameObject* other);
    engine::Vec2 ContactPoint(const engine::Collision2D& c, engine::GameObject* other) const;
    engine::Vec2 RootPosition() const;
    engine::Color ColorHit() const;
    void ReleaseFlash();
    engine::Routine ShowBone();
    engine::Routine delayOnHit(float ratio, float rateSpeed);

    engine::Ref<PartBody> part_;
    engine::Ref<CacheAttack> flashBy_;  // the attacker of the running flash
    engine::RoutineHandle flash_;
};

}  // namespace game
