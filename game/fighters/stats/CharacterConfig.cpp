// A fighter's stats from its hero record (player) or from the fight's line-up (enemies).
#include "game/fighters/stats/CharacterConfig.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/seams/FightRouter.h"
#include "game/fighters/stats/Character.h"
#include "game/fighters/stats/CharacterSex.h"
#include "game/shell/saved/CharacterData.h"

namespace game {

void CharacterConfig::Fallback(const char* why) {
    spdlog::warn("CharacterConfig \"{}\" ({}): {}; zero stats and 1 HP", gameObject()->name, Name(characterID), why);
    format = CharacterStat{};
    format.HP.Value = 1;
}

void CharacterConfig::GetData() {
    auto* status = GetComponent<StatusKv>();
    classChar = status ? status->classChar : ClassChar::None;
    if (classChar == ClassChar::Player) {
        if (auto record = Character::Load(characterID)) {
            format = record->CurrentFormat();
            bSexy = !record->bMale;
            weaponID = record->weaponID;
        } else {
            Fallback("no hero record");
            bSexy = false;
        }
        CharacterData::bSexy = bSexy;
    } else {
        auto* router = FightRouter::Get();
        std::optional<CharacterStat> stat = router ? router->GetStat(Name(characterID)) : std::nullopt;
        if (stat)
            format = *stat;
        else
            Fallback(router ? "no line-up row" : "no fight router in the scene");
        auto sex = CharacterSex::Load();
        bSexy = sex && sex->Sex(characterID);
    }
    if (auto* health = GetComponent<HealthScript>()) health->health = format.HP.Value;
}

void CharacterConfig::Start() {
    if (classChar == ClassChar::Player && weaponID != WeaponID::None) CheckSpawnWeapon();
}

void CharacterConfig::CheckSpawnWeapon() { FightHooks::CallSpawnWeapon(transform(), weaponID, true); }

}  // namespace game
