// The fight's buff hub: the hero's health, shield, speed and attacking limbs register as receivers, and the item
// bar and the arena pickups grant heals, shields, speed and attack boosts through it. Timed buffs end in game
// time; each buff runs once at a time and a grant while it runs is refused.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/combat/items/TypeItem.h"

namespace game {

class PropertisContact : public engine::Behaviour {
public:
    /// A receiver of a number: a percent (health, speed, attack) or seconds (shield).
    using Receiver = std::function<void(float)>;
    /// An attack receiver with the component it belongs to; it drops out once that component is gone.
    struct AttackReceiver {
        engine::Ref<engine::Component> owner;
        Receiver call;
    };

    /// The hero's health restore (percent of the maximum health to add).
    Receiver _RestoreHealh;
    /// The hero's shield (seconds of game time).
    Receiver _ActiveShield;
    /// The hero's speed (+percent at the start, -percent at the end).
    Receiver _UpSpeed;
    /// Told the kind of a timed buff that ended (the pickups' badges).
    std::function<void(TypeItem)> _DisableUIItem;
    /// The hero's attacking limbs, in registration order.
    std::vector<AttackReceiver> _UpATK;
    /// The hub of the running fight.
    static inline engine::Ref<PropertisContact> Instance;

    float fRateRestoreHP = 30;
    float fDurationShield = 5;
    float fRateUpSpeed = 30;
    float fRateUpATK = 20;
    float fDurationUpSpeed = 10;
    float fDurationUpATK = 15;
    /// Buff running: [0] health (never), [1] shield, [2] speed, [3] attack.
    std::array<bool, 4> bActived{};
    /// The hero's hand anchors for the attack boost's hand glows.
    std::array<engine::Ref<engine::Transform>, 2> posWp;

    /// Publishes the hub (unless a live one is published) and takes the fighters' receiver hooks.
    void Awake() override;
    void OnDestroy() override;

    void RegisterRestoreHealth(Receiver r) { _RestoreHealh = std::move(r); }
    void RegisterActiveShield(Receiver r) { _ActiveShield = std::move(r); }
    void RegisterUpSpeed(Receiver r) { _UpSpeed = std::move(r); }
    void RegisterUpATK(engine::Component* owner, Receiver r);
    void RigisterDisableUIItem(std::function<void(TypeItem)> cb) { _DisableUIItem = std::move(cb); }
    /// Hand anchor 0 or 1 of the hero.
    void RegisterPosWp(int index, engine::Transform* t);

    // Grants; a 0 argument means the hub's default. Each answers whether the buff was granted (false: refused
    // because it runs already, or no receiver is registered).
    /// Heals by `percent` of the maximum health; never refused while the hero's health is registered.
    bool RestoreHealth(float percent);
    /// A shield of `seconds` of game time.
    bool ActiveShield(float seconds);
    /// A speed boost of fRateUpSpeed % for fDurationUpSpeed s of game time.
    bool UpSpeed();
    /// An attack boost of `percent` % on every attacking limb for `seconds` of game time.
    bool UpATK(float percent, float seconds);
    /// The hero's shield ended: a new one may be granted.
    void ResetShield() { bActived[1] = false; }

    /// Live attack receivers (dead ones are dropped first).
    int AttackReceivers();

private:
    /// The fight whose hooks this hub filled (FightSeams serial; 0: none).
    unsigned seams_ = 0;
    void EndSpeed(uint64_t serial, float percent);
    void EndATK(uint64_t serial, float percent);
    std::vector<AttackReceiver> LiveAttackReceivers();

    uint64_t speedSerial_ = 0;
    uint64_t atkSerial_ = 0;
};

}  // namespace game
