// Trap hits on a limb.
#include "game/fighters/hits/ObjectHit.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/BodyHit.h"
#include "game/fighters/hits/CacheObject.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/audio/AudioManager.h"

namespace game {

// Turns a limb's contact with a trap into damage, effects and a flash. Setup supplies the health,
// sprite, curve and push; OnCollisionEnter2D then filters the contact, takes the amount from
// TrapDamage, applies it to the health and starts Flash. The flag hited ties the two ends
// together: it is set before the damage and cleared when Flash finishes, so further trap contacts
// in between are ignored. OnHit starts the same flash without any damage.
int ObjectHit::TrapDamage(float rateDamage, float maxHealth, float health) {
    float d = rateDamage / 100 * maxHealth;
    // A trap of 25 percent against 200 maximum health takes 50 from a fighter at 60, but just 1
    // from one at 50 or less.
    if (d >= health) return 1;
    return int(std::trunc(std::max(d, 0.f)));
}

uint8_t ObjectHit::FlashAlpha(float a) {
    // Alpha runs against progress: 0 gives 255, 0.25 gives 191 and 1 gives 0.
    float v = (1 - std::clamp(a, 0.f, 1.f)) * 255;
    return uint8_t(std::lround(v));
}

// Until this has supplied a health script, trap contacts are dropped. onDefeated is not among the
// arguments and has to be assigned separately.
void ObjectHit::Setup(engine::SpriteRenderer* spr, const engine::AnimationCurve& flashCurve, engine::Color flashColour,
                      float flashSpeed, HealthScript* health, bool player, std::function<void(engine::Vec2)> push,
                      engine::Transform* body, bool female, engine::Color blood) {
    sprHit = spr;
    curve = flashCurve;
    colorTemp = flashColour;
    speedMultiplier = flashSpeed;
    healthScript = health;
    bPlayer = player;
    adForce = std::move(push);
    tBody = body;
    bSex = female;
    colorHit = blood;
    hited = false;
}

void ObjectHit::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* other = c.gameObject;
    if (hited || !other || !healthScript || healthScript->bEnd() || !other->CompareTag(kTrapTag)) return;
    // A fighter whose health has not started, or whose revival is being decided, cannot be hurt yet.
    if (!healthScript->Check || healthScript->bCheckRevival) return;
    auto* trap = other->GetComponent<CacheObject>();
    if (!trap) {
        spdlog::warn("ObjectHit: trap part \"{}\" has no CacheObject; no damage", other->name);
        return;
    }
    // Set only after the CacheObject check, since the early return above starts no flash that
    // would clear it again.
    hited = true;
    int damage = TrapDamage(trap->rateDamage, healthScript->maxHealth, healthScript->health);
    engine::Ref<ObjectHit> self(this);
    bool dead = healthScript->ChangeHealth(float(damage));
    // The health change may run code that destroys this limb, so the reference is tested before
    // members are used again.
    if (!self) return;
    spdlog::info("trap: {} {} -> {} ({} hp left{})", other->name, damage, transform()->Root()->gameObject()->name,
                 healthScript ? healthScript->health : 0.f, dead ? ", dead" : "");
    engine::Vec2 root = tBody ? tBody->Position() : transform()->Position();
    if (auto* fx = EffectManager::Instance.get()) {
        fx->TextDame(root, float(damage), bPlayer, false);
        fx->PlayBloodA(transform()->Position(), colorHit);
    }
    // The push points from the struck limb to the root: a limb at (3, 4) with the root at (0, 0)
    // gives (-0.6, -0.8).
    if (adForce) adForce((root - transform()->Position()).Normalized());
    if (auto* audio = AudioManager::Instance()) audio->PlayHurt(bSex);
    if (!self) return;
    StartCoroutine(Flash());
    // Comes last, so nothing here touches the limb after the defeat has run.
    if (dead && onDefeated) onDefeated();
}

void ObjectHit::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(kTrapTag)) spdlog::info("Object Trigger !!!");
}

void ObjectHit::OnHit() { StartCoroutine(Flash()); }

engine::Routine ObjectHit::Flash() {
    float t = 0;
    float a = curve.Evaluate(t);
    if (sprHit && a < 1) sprHit->enabled = true;
    // Ends only when the curve reaches 1; a curve that never does would keep hited set and block
    // later trap hits.
    while (a < 1) {
        t += engine::Time::deltaTime * speedMultiplier;
        a = curve.Evaluate(t);
        colorTemp.a = FlashAlpha(a) / 255.f;
        if (sprHit) sprHit->color = colorTemp;
        co_await engine::NextFrame{};
    }
    // The flash sprite is hidden between flashes, unless the limb's own hit flash shows it now.
    auto* limb = GetComponent<BodyHit>();
    if (sprHit && !(limb && limb->hited)) sprHit->enabled = false;
    hited = false;
}

}  // namespace game
