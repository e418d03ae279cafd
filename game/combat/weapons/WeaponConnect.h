// A weapon's second part hanging on a chain of links (a flail's ball, a rope dart's weight): asleep and carried
// rigidly while the weapon lies free or turns into a hand; once the weapon is ready in the hand it wakes, hangs
// from its links and swings with the weapon, striking with the holder's side and attack.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/hits/CacheCollision.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class TriggerWeapon;

/// One link of the chain: a small body hinged to the link before it (the first to the weapon).
class RopeConnect : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rg2d;
    engine::Ref<engine::HingeJoint2D> hj2d;
    /// The link's local position and rotation (degrees) when created: where it rests on the free weapon.
    engine::Vec2 localOriginalPos{};
    float localQua = 0;

    /// Hinge off, body kinematic (carried by the weapon), back to its resting pose.
    void Sleep();
    /// Back to its resting pose, body dynamic, hinge on.
    void Ready();
    void Awake() override;
};

/// A held weapon part's contact that clashes: with an attacking limb or an opposing weapon (`antiTag`), the other side
/// not already pushed away, and neither side a defeated fighter's.
struct WeaponClash {
    engine::GameObject* other = nullptr;
    CacheCollision* otherClash = nullptr;
    bool limb = false;
    engine::Vec2 direction{};  // from the part toward the other side
    engine::Vec2 at{};         // where they met
};
std::optional<WeaponClash> ReadWeaponClash(const engine::Collision2D& c, engine::GameObject* part, const std::string& antiTag);
/// A clash's push, smoke and sound: a limb is pushed away; another weapon is pushed back when the player swings.
void PlayWeaponClash(const WeaponClash& clash, ClassChar side);

/// Marks a weapon's root object; it carries no behaviour.
class MyWeapon : public engine::Behaviour {};

/// Marks the flying end of a weapon (the weight of a chained part); it carries no behaviour.
class Projectile : public engine::Behaviour {};

/// The second part of a weapon.
class WeaponConnect : public engine::Behaviour {
public:
    /// Objects whose layer follows the weapon's side (the part and its links).
    std::vector<engine::Ref<engine::GameObject>> parts;
    /// The part's clash data; `collisioned` is its own contact lock.
    engine::Ref<CacheCollision> cacheCollision;
    /// The part's attacker data: the weapon's attack while held.
    engine::Ref<CacheAttack> cacheATK;
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// The chain, from the weapon to the part.
    std::vector<engine::Ref<RopeConnect>> ropes;
    /// Holds the part to the last link while the weapon is held.
    engine::Ref<engine::FixedJoint2D> fj2d;
    bool bPicked = false;
    engine::Vec2 localOriginalPos{};
    /// The part's local rotation (degrees) at rest and when made ready.
    float localQuaReady = 0;
    /// The weapon's own grip (`WeaponControl::PickWeapon`).
    std::function<void(TriggerWeapon*)> Connect;
    std::string _Antitag;
    ClassChar classChar = ClassChar::None;

    /// A hand gripped the part: grips the whole weapon unless it is held already.
    void PickWeapon(TriggerWeapon* trigger);
    /// The weapon was gripped: the part strikes with the weapon's attack.
    void PickWP(const CacheAttack* AT);
    /// The weapon is ready in the hand: the part wakes and hangs from its chain.
    void WeaponReady(ClassChar side);
    /// The weapon lies free (or has not reached the hand): the part is carried rigidly and strikes nothing.
    void Sleep();
    /// The part's tag, opposing tag and the layer of every object of `parts`.
    void ChangeLayer(int layer, const std::string& tag, const std::string& antiTag);
    /// The part's push along v (force 1500 x v, toward the struck body); the holder feels nothing.
    void OnAttack(engine::Vec2 v);
    /// The holder's collision group on the part and its links (0 when free): its own limbs never touch it.
    void SetCollisionGroup(int group);

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

private:
    engine::RoutineHandle resetColl_;
};

}  // namespace game
