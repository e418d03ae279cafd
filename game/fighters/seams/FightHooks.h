// Hooks through which the fighters reach the parts of a fight built on top of them (weapons, the buff hub,
// the finishing cinematic). Their owners set them when they are created and clear them when destroyed;
// an unset hook does nothing (logged once), so a fighter works in a scene without those parts.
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
    static inline std::function<void(engine::Transform*, WeaponID, bool)> SpawnWeapon;
    /// The player's arm swing: an upper-arm hinge of the hero (left: ArmL, else ArmR).
    static inline std::function<void(bool left, engine::HingeJoint2D*)> RegisterArm;
    /// The buff hub's health-restore receiver (argument: the percent of the maximum health to add).
    static inline std::function<void(Receiver)> RegisterRestoreHealth;
    /// The buff hub's shield receiver (argument: the shield's length in seconds of game time).
    static inline std::function<void(Receiver)> RegisterActiveShield;
    /// The buff hub may grant a shield again.
    static inline std::function<void()> ResetShield;
    /// The finishing cinematic's record of the hero's health ratio (0..1) for the star rating.
    static inline std::function<void(float)> SetRateHealth;

    /// The mode of the campaign level being played (the level picker's record); unset: no level is known.
    static inline std::function<MODE()> LevelMode;
    /// The player's weapon assist aims at this enemy root (the last enemy AI to start wins).
    static inline std::function<void(engine::Transform*)> SetAssistTarget;
    /// The weapon manager: an enemy that fetched its first weapon asks for the second of a pair.
    static inline std::function<void()> PingDoubleWeaponStart;

    /// Clears every hook (a new fight scene, tests).
    static void Reset();

    // Callers: run the hook when set, else log once that the part is missing.
    static void CallSpawnWeapon(engine::Transform* root, WeaponID id, bool bPlayer);
    static void CallRegisterArm(bool left, engine::HingeJoint2D* hinge);
    static void CallRegisterRestoreHealth(Receiver r);
    static void CallRegisterActiveShield(Receiver r);
    static void CallResetShield();
    static void CallSetRateHealth(float ratio);
    /// The level's mode, MODE::None when no level picker has set one.
    static MODE CallLevelMode();
    static void CallSetAssistTarget(engine::Transform* enemy);
    static void CallPingDoubleWeaponStart();
};

}  // namespace game
