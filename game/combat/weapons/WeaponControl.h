// A weapon's body and life cycle: lies free, is gripped by a hand (turns into it, then fixed to it), strikes
// with the holder's swings, wears out from blocked strikes and drops, settling upright to be picked again.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponConnect.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/hits/CacheCollision.h"
#include "game/fighters/hits/StatusDefence.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class WeaponControl : public engine::Behaviour {
public:
    /// Wear ratios of a player-held weapon (times 10: the blocked-strike pairs before a drop), by how often the
    /// holder's upper arm was struck (at most once, twice, three times or more).
    std::array<float, 3> ratioDrop{0.6f, 0.5f, 0.4f};
    /// This weapon's own thresholds (copied at each grip; never shared with another weapon).
    std::array<int, 3> dameCountDrop{};
    engine::Ref<engine::FixedJoint2D> fixedJoint2D;
    ClassChar classChar = ClassChar::None;
    engine::Ref<CacheAttack> cacheAT;
    engine::Ref<CacheCollision> cacheCollision;
    float ATKBonus = 0;
    engine::Ref<engine::Rigidbody2D> rg2d;
    engine::Ref<engine::GameObject> _collider;
    std::string tagPrefixofP = "WofP", tagPrefixofE = "WofE";
    int layerP = -1, layerE = -1, layerDefault = -1;
    int countDame = 0;
    bool bPicked = false;
    bool bReady = false;
    std::function<void()> freezeTriggerWeapon;
    engine::Ref<CacheWeapon> cacheWP;
    std::string AntiTag;
    std::function<void(engine::Vec2, bool)> _ragdollCantro;
    engine::Ref<StatusDefence> statusDefence;
    /// The chained second part, when the weapon has one.
    engine::Ref<WeaponConnect> wConnect;

    /// Grip by the hand of `trigger`.
    void PickWeapon(TriggerWeapon* trigger);
    void Drop();
    void CallDrop() { Drop(); }
    /// The end-of-fight break: no more picks; a ready held weapon drops.
    void BreakWeapon();
    /// Push-back along -v (force 1500 x v), and the holder's knock-back with -v.
    void OnAttack(engine::Vec2 v);
    bool CheckDrop();
    void TakeRatioDrop();
    void Idle();

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

private:
    engine::Routine ConnectHand(engine::Vec2 gripPoint);
    engine::Routine _Drop();
    void SetSide(int layer, const std::string& tag);
    EventSubscriptions subs_;
    engine::RoutineHandle connect_, drop_, resetColl_;
    engine::Ref<TriggerWPStatus> holderStatus_;
};

}  // namespace game
