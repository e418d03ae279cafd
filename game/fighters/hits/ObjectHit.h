// A limb's reaction to traps: a share of the fighter's maximum health as damage (the shield does not stop it),
// the damage number, blood, a push of the body, the hurt voice and the limb's flash, during which this limb takes
// no other trap hit.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
struct Collision2D;
class Collider2D;
}  // namespace engine

namespace game {

class HealthScript;

class ObjectHit final : public engine::Behaviour {
public:
    static constexpr const char* kTrapTag = "Object";

    /// A trap hit is being shown: no other trap hit on this limb meanwhile.
    bool hited = false;
    /// How fast the flash curve is walked (curve time per second of game time).
    float speedMultiplier = 2;
    engine::Color colorTemp = engine::Color::White();
    engine::AnimationCurve curve;
    engine::Ref<engine::SpriteRenderer> sprHit;
    engine::Ref<HealthScript> healthScript;
    bool bPlayer = false;
    /// Pushes the fighter's body along a unit direction.
    std::function<void(engine::Vec2)> adForce;
    /// The fighter's root: the point that stands for the fighter.
    engine::Ref<engine::Transform> tBody;
    bool bSex = false;
    bool bFire = false;
    engine::Color colorHit = engine::Color::White();
    /// Runs the fighter's defeat when a trap's hit kills it: the same end as a killing limb hit.
    std::function<void()> onDefeated;

    void Setup(engine::SpriteRenderer* spr, const engine::AnimationCurve& flashCurve, engine::Color flashColour, float flashSpeed,
               HealthScript* health, bool player, std::function<void(engine::Vec2)> push, engine::Transform* body, bool female,
               engine::Color blood);
    /// Runs the hit flash alone.
    void OnHit();

    /// The damage of a trap of `rateDamage` percent against a fighter at `health` of `maxHealth`: never more
    /// than leaves 1 health, 1 when the fighter has no more than that, else the share cut to a whole number.
    static int TrapDamage(float rateDamage, float maxHealth, float health);
    /// The flash sprite's alpha byte at flash progress `a` (clamped to 0..1).
    static uint8_t FlashAlpha(float a);

    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Routine Flash();
};

}  // namespace game
