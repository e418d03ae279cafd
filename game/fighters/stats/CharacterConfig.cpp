// A fighter's stats from its hero record (player) or from the fight's line-up (enemies).
#include <spdlog/spdlog.h>
#include "game/fighters/stats/CharacterConfig.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/seams/FightRouter.h"
#include "game/heroes/Character.h"
#include "game/heroes/CharacterSex.h"
#include "game/shell/saved/CharacterData.h"

namespace game {

// Fills the stats, the sex flag and the health when the component wakes, choosing the source by
// the side found in StatusKv. The player reads a hero record, and any other side, including None
// when there is no StatusKv, asks the router. Start relies on the classChar and weaponID that
// GetData left behind, so GetData has to run first.
void CharacterConfig::Fallback(const char* why) {
    spdlog::warn("CharacterConfig \"{}\" ({}): {}; zero stats and 1 HP", gameObject()->name, Name(characterID), why);
    // Replacing the whole struct drops values from an earlier fill before HP is set.
    format = CharacterStat{};
    format.HP.Value = 1;
}

CharacterStat CharacterConfig::BuiltInStats() {
    CharacterStat s;
    s.ATK.Value = 22;
    s.DEF.Value = 4;
    s.HP.Value = 100;
    s.SPD.Value = 1.3f;
    return s;
}

void CharacterConfig::GetData() {
    auto* status = GetComponent<StatusKv>();
    classChar = status ? status->classChar : ClassChar::None;
    if (classChar == ClassChar::Player) {
        auto record = Character::Load(characterID);
        // A record without level rows counts as unreadable for the stats only; its sex and weapon
        // are still used below.
        if (record && !record->formats.empty()) {
            format = record->CurrentFormat();
            spdlog::info("player hero {}: ATK {} (lv {}) DEF {} (lv {}) HP {} (lv {}) SPD {} (lv {})", Name(characterID),
                         engine::Format::General(format.ATK.Value), format.ATK.currentLevel,
                         engine::Format::General(format.DEF.Value), format.DEF.currentLevel,
                         engine::Format::General(format.HP.Value), format.HP.currentLevel,
                         engine::Format::General(format.SPD.Value), format.SPD.currentLevel);
        } else {
            // A hero whose data cannot be read still plays, with the starting hero's first-level stats.
            spdlog::warn("hero {}: {} cannot be read; the built-in starting stats are used", Name(characterID),
                         record ? "the level rows " + Character::PathOf(characterID) + ".txt"
                                : "the record " + Character::PathOf(characterID) + ".json");
            format = BuiltInStats();
        }
        bSexy = record && !record->bMale;
        // Without a record the weapon keeps the value it had before, and Start still asks for it
        // unless it is None.
        if (record) weaponID = record->weaponID;
        // The shared flag is written on the player's branch alone, so enemies waking later do not
        // overwrite it here.
        CharacterData::bSexy = bSexy;
    } else {
        auto* router = FightRouter::Get();
        // A null router and a router without a row both leave this empty; the text given to
        // Fallback tells them apart.
        std::optional<CharacterStat> stat = router ? router->GetStat(Name(characterID)) : std::nullopt;
        if (stat)
            format = *stat;
        else
            Fallback(router ? "no line-up row" : "no fight router in the scene");
        auto sex = CharacterSex::Load();
        // If the flags cannot be loaded, the fighter is taken as male.
        bSexy = sex && sex->Sex(characterID);
    }
    // Placed after both branches so that substitute stats reach the health too: 100 from
    // BuiltInStats, 1 from Fallback.
    if (auto* health = GetComponent<HealthScript>()) health->health = format.HP.Value;
}

void CharacterConfig::Start() {
    // A weapon set on a fighter of another side is not requested here.
    if (classChar == ClassChar::Player && weaponID != WeaponID::None) CheckSpawnWeapon();
}

void CharacterConfig::CheckSpawnWeapon() { FightHooks::CallSpawnWeapon(transform(), weaponID, true); }

}  // namespace game
