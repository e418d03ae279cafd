// Spawning weapons and choosing the enemy wear thresholds.
#include "game/combat/weapons/WeaponManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/combat/weapons/AutoPingWeapon.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/BadLogic.h"

namespace game {

// Creates weapons from templates with a ping attached, and picks the wear thresholds for
// enemy-held weapons when it starts. Awake publishes the first manager as Instance, Start loads
// the drop table and selects one row, and both SpawnWeapon forms go through Create. Spawning an
// enemy's double weapon also leaves a callback behind, which Call_PingDoubleWeaponStart runs later
// for the second copy.
void WeaponManager::Awake() {
    if (!Instance) Instance = this;
    PlayerLogic::bEndWeapon = false;
}

void WeaponManager::Start() {
    table.LoadData(pathDrop);
    // These fights take a flat 1 in all three slots, whatever row the loaded table holds.
    if (BadLogic::bTryLevel || BadLogic::bTutorial || BadLogic::bSurvival) {
        EnemyRatioDrop = {1, 1, 1};
        return;
    }
    auto* seams = FightSeams::Current();
    auto level = seams ? seams->level : std::nullopt;
    int mode = level ? int(level->mode) : 1, map = level ? level->map : 1;
    if (!level)
        engine::Log::WarnOnce("weapon-level", "WeaponManager: no level picked; enemy weapons wear as on Normal, map 1");
    // Mode and map need no range check here, since GetRatio clamps them.
    EnemyRatioDrop = table.GetRatio(mode, map);
}

bool WeaponManager::CheckDoubleWeapon(WeaponID id) { return IsDoubleWeapon(id); }

engine::GameObject* WeaponManager::Create(WeaponID ID, bool bPlayer, engine::Vec2 at) {
    if (ID == WeaponID::None) return nullptr;
    const std::string p = (bPlayer ? pathP : path) + Name(ID);
    if (!engine::Resources::HasTemplate(p)) {
        engine::Log::WarnOnce("weapon-template:" + p, "WeaponManager: no weapon template \"" + p + "\"");
        return nullptr;
    }
    auto* go = engine::Instantiate(p, nullptr, at);
    if (!go) return nullptr;
    go->AddComponent<AutoPingWeapon>()->bPlayer = bPlayer;
    return go;
}

void WeaponManager::SpawnWeapon(engine::Transform* pos, WeaponID ID, bool bPlayer) {
    if (!pos) return;
    engine::Vec2 p = pos->Position();
    const float o = bPlayer ? 2.f : -2.f;
    // With the root at x = 10, the player's weapon appears at 12 and a second copy at 8; an enemy
    // gets 8 first, then 12.
    Create(ID, bPlayer, {p.x + o, p.y + 2});
    if (!IsDoubleWeapon(ID)) return;
    auto* second = Create(ID, bPlayer, {p.x - o, p.y + 2});
    // A player's pair leaves PingDoubleWeaponStart as it was.
    if (!second || bPlayer) return;
    // The callback tests this Ref at each call, so it does nothing once the Ref is empty. A later
    // enemy pair replaces the callback.
    engine::Ref<AutoPingWeapon> ping(second->GetComponent<AutoPingWeapon>());
    PingDoubleWeaponStart = [ping] {
        if (ping) ping->PingDoubleWeapon();
    };
}

engine::GameObject* WeaponManager::SpawnWeapon(engine::Vec2 position, WeaponID ID, bool bPlayer) {
    return Create(ID, bPlayer, position);
}

void WeaponManager::Call_PingDoubleWeaponStart() {
    if (!PingDoubleWeaponStart) return;
    spdlog::info("Call_PingDoubleWeaponStart");
    PingDoubleWeaponStart();
}

}  // namespace game
