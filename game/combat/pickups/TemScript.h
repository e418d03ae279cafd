// An arena pickup: thrown in from the side, it bounces about and grants its buff when the hero touches it. It
// stays 5 s of game time after its first contact, picked or not.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/items/TypeItem.h"

namespace game {

class TemScript : public engine::Behaviour {
public:
    TypeItem typeItem = TypeItem::None;
    engine::Ref<engine::Rigidbody2D> rg2d;
    engine::Ref<engine::ParticleSystem> hitEffect;
    /// Child objects hidden once picked.
    engine::Ref<engine::GameObject> _collider, _renderer;
    /// Game seconds the pickup stays after its first contact.
    float liveDuration = 5;
    /// Run at the first contact.
    std::function<void()> callback;
    /// Run once when picked, with the pickup's kind.
    std::function<void(TypeItem)> callbackActiveItem;
    /// The layer whose objects pick it ("Player").
    int iLayer = -1;
    bool bPicked = false;

    /// Kinematic and switched off, waiting for its throw.
    void Ready();
    /// Throws it: switched on, shown, at `start`, dynamic, given `force` once (as over one unscaled physics step,
    /// so slow motion does not weaken the throw) and a torque of 100.
    void AddForce(engine::Vec2 force, engine::Vec2 start, std::function<void()> firstContact,
                  std::function<void(TypeItem)> picked);

    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Contact(engine::GameObject* other);
    void Pick();
};

}  // namespace game
