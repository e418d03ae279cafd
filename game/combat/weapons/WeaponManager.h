// The fight scene's weapon spawner: fighters' own weapons and weapon gifts from templates, their pings, and
// the wear thresholds of enemy-held weapons from the drop table.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/combat/weapons/WeaponDrop.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class WeaponManager : public engine::Behaviour {
public:
    std::string path = "WeaponPrefabs/Weapon_";
    std::string pathP = "WeaponPrefabs/P_";
    std::string pathDrop = "WeaponConfig/WeaponDrop";
    static inline engine::Ref<WeaponManager> Instance;
    /// Wear thresholds of the enemy-held weapons of this fight (each weapon copies them at its grip).
    std::array<int, 3> EnemyRatioDrop{};
    /// Pings the second copy of an enemy's double weapon; empty until such a copy exists.
    std::function<void()> PingDoubleWeaponStart;
    WeaponDrop table;

    /// A fighter's own weapon 2 units beside (right of the player, left of an enemy) and 2 above its root; a
    /// double weapon also gets a second copy on the other side.
    void SpawnWeapon(engine::Transform* pos, WeaponID ID, bool bPlayer);
    /// One weapon at an exact position (a weapon gift), never a pair.
    engine::GameObject* SpawnWeapon(engine::Vec2 position, WeaponID ID, bool bPlayer);
    void Call_PingDoubleWeaponStart();
    static bool CheckDoubleWeapon(WeaponID id);
    void Register_PingDoubleWeaponStart(std::function<void()> cb) { PingDoubleWeaponStart = std::move(cb); }

    void Awake() override;
    void Start() override;

private:
    engine::GameObject* Create(WeaponID ID, bool bPlayer, engine::Vec2 at);
};

}  // namespace game
