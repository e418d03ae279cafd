// The fight scene's effects service: particle bursts at hits, clashes, pickups and items, hand glows of the
// attack buff, floating damage and hit-name texts and blood sprays from pools, and the win effect.
#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/shell/core/ObjectPool.h"

namespace game {

class TextMeshScript;

class EffectManager : public engine::Behaviour {
public:
    /// Blood of a hit, smoke of a limb clash, spark of a weapon clash, large blood of a body burst.
    engine::Ref<engine::ParticleSystem> parBloodA, parSmoke, parSmokeWeapon, parBloodEnd;
    /// The fight's effects service, published when it starts (unless a live one is already published).
    static inline engine::Ref<EffectManager> Instance;
    /// Pools of damage texts, critical-damage texts, hit-name texts and blood sprays.
    engine::Ref<ObjectPool> textDame, textHit, textLogKill, parBloodBreak;
    /// Anchor of the win effect.
    engine::Ref<engine::Transform> posGreen;
    /// Health item, weapon pickup, weapon gift, shield item, attack item.
    engine::Ref<engine::ParticleSystem> parsHealth, parSPickWp, parsWeapon, parsShield, parsAttack;
    /// The attack-buff glows of the player's two hands.
    std::array<engine::Ref<engine::ParticleSystem>, 2> parsHand;
    /// Resource path of the win effect template.
    std::string pathPrefixEffectWin = "Effects/EffectWin";
    /// A hit-name text was shown less than 1 s (real time) ago.
    bool bBlockLogKill = false;
    /// The first child of parBloodA (found at start).
    engine::Ref<engine::ParticleSystem> parSChilBloodA;

    void Start() override;

    // Particles played at a world position.
    void PlaySmoke(engine::Vec2 pos);
    void PlaySmokeWeapon(engine::Vec2 pos);
    void PlayerPickWp(engine::Vec2 pos);
    void PlayerParHealth(engine::Vec2 pos);
    void PlayerParShield(engine::Vec2 pos);
    void PlayerParAttack(engine::Vec2 pos);
    void PlayerParWeapon(engine::Vec2 pos);

    /// Puts hand glow `id` (0 or 1) on `parent` at its origin and plays it.
    void AttackHand(int id, engine::Transform* parent);
    /// Takes hand glow `id` off its hand (back under this manager) and stops it.
    void EjectHand(int id);

    /// The hit's blood (and its child) at a world position, in `color` (alpha forced opaque).
    void PlayBloodA(engine::Vec2 pos, engine::Color color);
    /// The body burst's blood at a world position, in `color` (alpha forced opaque).
    void PlayBloodEnd(engine::Vec2 pos, engine::Color color);
    /// The hit's blood again in its last colour, and a pooled spray riding on `t` in `c` for 3 real seconds.
    void GetBloodBreak(engine::Transform* t, engine::Vec2 pos, engine::Color c);

    /// Floating damage text at a world position: "Miss" for 0, "Critical -N" when critical, else "-N".
    /// `b`: the victim is the player (red text). The damage is shown as a whole number.
    void TextDame(engine::Vec2 pos, float dame, bool b, bool critical);
    /// A hit-name text 1 unit above a world position, at most one per real second (others are dropped).
    void TextLogKill(engine::Vec2 pos, const std::string& text);
    /// Lifts the hit-name block.
    void _TextLogKill();
    /// A new win effect under posGreen.
    void CreateEffectWin();

    /// Sets a system's start colour; its end colour takes the same hue and keeps its own alpha.
    static void SetStartColor(engine::ParticleSystem* ps, engine::Color color);

private:
    void PlayAt(const engine::Ref<engine::ParticleSystem>& ps, engine::Vec2 pos, const char* what);
    TextMeshScript* TakeText(const engine::Ref<ObjectPool>& pool, const char* what);
};

}  // namespace game
