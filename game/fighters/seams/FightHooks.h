// Hooks through which the fighters reach the parts of a fight built on top of them (weapons, the buff hub,
// the finishing cinematic). They are members of the running fight's seams (FightSeams, owned by the fight
// context): the parts of that fight fill them as they are built, and they go with the fight. An unset hook
// does nothing (logged once), so a fighter works in a scene without those parts.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "game/shell/core/GameTypes.h"

namespace engine {
class HingeJoint2D;
}

namespace game {

struct FightHooks {
    /// A receiver of a number: the health-restore percent, the shield length in seconds.
    using Receiver = std::function<void(float)>;

    /// The weapon manager: a fighter's own weapon next to its root (root, weapon, for the player).
    std::function<void(engine::Transform*, WeaponID, bool)> SpawnWeapon;
    /// The player's arm swing: an upper-arm hinge of the hero (left: ArmL, else ArmR).
    std::function<void(bool left, engine::HingeJoint2D*)> RegisterArm;
    /// The buff hub's health-restore receiver (argument: the percent of the maximum health to add).
    std::function<void(Receiver)> RegisterRestoreHealth;
    /// The buff hub's shield receiver (argument: the shield's length in seconds of game time).
    std::function<void(Receiver)> RegisterActiveShield;
    /// The buff hub may grant a shield again.
    std::function<void()> ResetShield;
    /// The finishing cinematic's record of the hero's health ratio (0..1) for the star rating.
    std::function<void(float)> SetRateHealth;
    /// The player's weapon assist aims at this enemy root (the last enemy AI to start wins).
    std::function<void(engine::Transform*)> SetAssistTarget;
    /// The weapon manager: an enemy that fetched its first weapon asks for the second of a pair.
    std::function<void()> PingDoubleWeaponStart;

    /// The hooks of the running fight; null outside a fight.
    static FightHooks* Live();

    // Callers: run the running fight's hook when set, else log once that the part is missing.
    static void CallSpawnWeapon(engine::Transform* root, WeaponID id, bool bPlayer);
    static void CallRegisterArm(bool left, engine::HingeJoint2D* hinge);
    static void CallRegisterRestoreHealth(Receiver r);
    static void CallRegisterActiveShield(Receiver r);
    static void CallResetShield();
    static void CallSetRateHealth(float ratio);
    /// The mode of the campaign level being played (the fight's level); MODE::None when no level is known.
    static MODE CallLevelMode();
    static void CallSetAssistTarget(engine::Transform* enemy);
    static void CallPingDoubleWeaponStart();
};

}  // namespace game
