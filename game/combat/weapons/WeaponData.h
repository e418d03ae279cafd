// The small pieces every weapon carries: its kind, its data record (the attack bonus), the global pick gate,
// and the status markers the pick assist, the pings and the AI read.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/shell/core/GameTypes.h"

namespace game {

/// Stored on each weapon template; nothing reads it.
enum class WeaponType { None = 0, N = 1, V = 2, D = 3 };

/// A weapon's data record ("WeaponConfig/" + the weapon's name).
struct Weapon {
    WeaponID ID = WeaponID::None;
    /// Attack bonus in percent of the holder's attack.
    float ATKBonus = 0;
    std::string DisplayName;

    /// The record of `id`; null (logged once) when it is missing or unreadable.
    static std::shared_ptr<const Weapon> Load(WeaponID id);
};

/// Weapons may be picked at all: set whenever a weapon's pick logic starts, cleared by the end-of-fight break.
struct WeaponData {
    static inline bool bWeaponAvailaible = false;
};

/// A weapon's shared status (on its root).
class CacheWeapon : public engine::Behaviour {
public:
    /// A hand holds the weapon.
    bool bPicked = false;
    /// The weapon is free and settled: the player's assist may offer it.
    bool bReadyForCheck = false;
    /// Filled by the weapon's pings: restart the ping loop (a drop settled) / stop it (a grip).
    std::function<void()> resetPing, stopPing;
};

/// The holder's knock-back as a weapon keeps it.
class CacheCollisionWeapon : public engine::Behaviour {
public:
    std::function<void(engine::Vec2, bool)> RagdollCantro;
    void RagdollNow(engine::Vec2 direction) {
        if (RagdollCantro) RagdollCantro(direction, true);
    }
};

/// The weapon's identity on its template.
class WeaponConfig : public engine::Behaviour {
public:
    WeaponID weaponID = WeaponID::None;
    WeaponType weaponType = WeaponType::None;
    /// Copies the record's attack bonus into the weapon body.
    void Awake() override;
};

/// Whether `id` is a double weapon, handed out in pairs.
inline bool IsDoubleWeapon(WeaponID id) { return id == WeaponID::W3 || id == WeaponID::W15; }

}  // namespace game
