// The effects service of a fight.
#include "game/fighters/view/EffectManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/fighters/view/BloodBreak.h"
#include "game/fighters/view/TextMeshScript.h"
#include "game/shell/core/TaskUtil.h"

namespace game {
namespace {
// Shows the visual side of fight events in two ways. Bursts such as smoke, item sparks and hit
// blood each reuse one particle system that PlayAt moves and restarts, while damage texts, hit
// names and limb sprays come from pools through Current(). Start publishes the instance and finds
// the blood's child system, which the blood methods then play along with its parent. A missing
// effect is mostly logged once and skipped, so a fight goes on without it.
constexpr float kLogKillBlockSeconds = 1;  // real time
constexpr float kLogKillRise = 1;          // world units above the contact point

engine::Color Opaque(engine::Color c) {
    c.a = 1;
    return c;
}
}  // namespace

void EffectManager::Start() {
    if (!Instance) Instance = this;
    // Without a child the reference is left as it was; the blood methods test it before playing,
    // so the parent then plays alone.
    if (auto* blood = parBloodA.get(); blood && blood->transform()->ChildCount() > 0)
        parSChilBloodA = blood->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
}

void EffectManager::SetStartColor(engine::ParticleSystem* ps, engine::Color color) {
    if (!ps) return;
    ps->startColor = color;
    // Only the hue is copied: the end alpha stays as set on the system, so a recoloured effect
    // keeps its fade.
    ps->endColor = {color.r, color.g, color.b, ps->endColor.a};
}

// `what` is part of the warning key, so each missing system is reported once under its own name.
void EffectManager::PlayAt(const engine::Ref<engine::ParticleSystem>& ps, engine::Vec2 pos, const char* what) {
    auto* p = ps.get();
    if (!p) {
        engine::Log::WarnOnce(std::string("EffectManager.") + what, std::string("[EffectManager] no particle system ") + what);
        return;
    }
    p->transform()->SetPosition(pos);
    p->Play();
}

void EffectManager::PlaySmoke(engine::Vec2 pos) { PlayAt(parSmoke, pos, "parSmoke"); }
void EffectManager::PlaySmokeWeapon(engine::Vec2 pos) { PlayAt(parSmokeWeapon, pos, "parSmokeWeapon"); }
void EffectManager::PlayerPickWp(engine::Vec2 pos) { PlayAt(parSPickWp, pos, "parSPickWp"); }
void EffectManager::PlayerParHealth(engine::Vec2 pos) { PlayAt(parsHealth, pos, "parsHealth"); }
void EffectManager::PlayerParShield(engine::Vec2 pos) { PlayAt(parsShield, pos, "parsShield"); }
void EffectManager::PlayerParAttack(engine::Vec2 pos) { PlayAt(parsAttack, pos, "parsAttack"); }
void EffectManager::PlayerParWeapon(engine::Vec2 pos) { PlayAt(parsWeapon, pos, "parsWeapon"); }

void EffectManager::AttackHand(int id, engine::Transform* parent) {
    // The range test must come first: a negative id cast to size_t would index far past the
    // two-element array.
    if (id < 0 || id > 1 || !parsHand[size_t(id)] || !parent) {
        engine::Log::WarnOnce("EffectManager.AttackHand", "[EffectManager] AttackHand without its glow or hand");
        return;
    }
    auto* glow = parsHand[size_t(id)].get();
    glow->transform()->SetParent(parent, false);
    glow->transform()->SetLocalPosition({0, 0});
    glow->Play();
}

void EffectManager::EjectHand(int id) {
    if (id < 0 || id > 1 || !parsHand[size_t(id)]) return;
    auto* glow = parsHand[size_t(id)].get();
    // Here the world position is kept, unlike in AttackHand, so the glow does not jump when it
    // leaves the hand.
    glow->transform()->SetParent(transform(), true);
    glow->Stop();
}

void EffectManager::PlayBloodA(engine::Vec2 pos, engine::Color color) {
    color = Opaque(color);
    // Both colours are set before playing, so the new burst starts in them. They stay on the
    // systems afterwards, which is the colour GetBloodBreak shows again.
    SetStartColor(parBloodA.get(), color);
    SetStartColor(parSChilBloodA.get(), color);
    PlayAt(parBloodA, pos, "parBloodA");
    if (auto* child = parSChilBloodA.get()) child->Play();
}

void EffectManager::PlayBloodEnd(engine::Vec2 pos, engine::Color color) {
    SetStartColor(parBloodEnd.get(), Opaque(color));
    PlayAt(parBloodEnd, pos, "parBloodEnd");
}

void EffectManager::GetBloodBreak(engine::Transform* t, engine::Vec2 pos, engine::Color c) {
    PlayAt(parBloodA, pos, "parBloodA");  // in whatever colour it last had
    if (auto* child = parSChilBloodA.get()) child->Play();
    auto* pool = parBloodBreak.get();
    engine::GameObject* go = pool ? pool->Current() : nullptr;
    auto* spray = go ? go->GetComponent<BloodBreak>() : nullptr;
    if (!spray) {
        engine::Log::WarnOnce("EffectManager.BloodBreak", "[EffectManager] no blood spray to hand out");
        return;
    }
    spray->Play(t, pos, Opaque(c));
}

TextMeshScript* EffectManager::TakeText(const engine::Ref<ObjectPool>& pool, const char* what) {
    auto* p = pool.get();
    engine::GameObject* go = p ? p->Current() : nullptr;
    auto* text = go ? go->GetComponent<TextMeshScript>() : nullptr;
    if (!text)
        engine::Log::WarnOnce(std::string("EffectManager.") + what, std::string("[EffectManager] no text from pool ") + what);
    return text;
}

void EffectManager::TextDame(engine::Vec2 pos, float dame, bool b, bool critical) {
    // NaN, infinite and negative damage all become 0 before rounding. Halves round up: 12.5 shows
    // as 13, while 0.4 rounds to 0 and reads "Miss", even for a critical hit, because zero is
    // tested first.
    long amount = std::isfinite(dame) && dame > 0 ? std::lround(dame) : 0;
    if (amount == 0) {
        if (auto* t = TakeText(textDame, "textDame")) t->SetText(pos, "Miss", b, false);
    } else if (critical) {
        if (auto* t = TakeText(textHit, "textHit")) t->SetText(pos, "Critical -" + std::to_string(amount), b, true);
    } else {
        if (auto* t = TakeText(textDame, "textDame")) t->SetText(pos, "-" + std::to_string(amount), b, false);
    }
}

void EffectManager::TextLogKill(engine::Vec2 pos, const std::string& text) {
    if (bBlockLogKill) return;  // dropped, not queued
    auto* t = TakeText(textLogKill, "textLogKill");
    if (!t) return;
    t->SetTextNormal(pos + engine::Vec2{0, kLogKillRise}, text);
    // The block starts only once a text has been shown, so a failed take from the pool does not
    // use up the second. With calls at 0, 0.4 and 1.2 s, the first and third appear.
    bBlockLogKill = true;
    TaskUtil::Schedule(
        this,
        [self = engine::Ref<EffectManager>(this)] {
            if (auto* m = self.get()) m->_TextLogKill();
        },
        kLogKillBlockSeconds);
}

void EffectManager::_TextLogKill() { bBlockLogKill = false; }

void EffectManager::CreateEffectWin() {
    engine::Transform* anchor = posGreen.get();
    if (!anchor) {
        engine::Log::WarnOnce("EffectManager.posGreen", "[EffectManager] no posGreen; the win effect plays at the manager");
        // The manager's own transform stands in as parent, so the win effect still appears without
        // its anchor.
        anchor = transform();
    }
    engine::GameObject* go = engine::Instantiate(pathPrefixEffectWin, anchor);
    if (!go) return;
    go->transform()->SetLocalPosition({0, 0});
    if (auto* ps = go->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
}

}  // namespace game
