// Loading the weapon records.
#include "game/combat/weapons/WeaponData.h"

#include <spdlog/spdlog.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/combat/weapons/WeaponControl.h"

namespace game {

// Turns a weapon's JSON record into an immutable Weapon, looked up through the resource cache, and
// hands its attack bonus to the WeaponControl on the same object when the template wakes. A
// missing or non-object file gives null, while a bad field inside a valid object falls back to its
// default. The id asked for, not the one in the file, decides the path and ends up in the record.
std::shared_ptr<const Weapon> Weapon::Load(WeaponID id) {
    const std::string path = std::string("WeaponConfig/") + Name(id);
    return engine::Resources::Cached<const Weapon>(path, [path, id]() -> std::shared_ptr<const Weapon> {
        auto j = engine::Resources::LoadJson(path);
        if (!j || !j->is_object()) {
            engine::Log::WarnOnce("weapon-record:" + path, path + ": missing or not an object; the weapon has no bonus");
            return nullptr;
        }
        auto w = std::make_shared<Weapon>();
        w->ID = id;
        if (auto it = j->find("ID"); it != j->end() && !(it->is_string() && it->get<std::string>() == Name(id)))
            spdlog::warn("{}: field \"ID\" does not name {}; the record is used for {}", path, Name(id), Name(id));
        if (auto it = j->find("ATKBonus"); it != j->end() && it->is_number())
            w->ATKBonus = it->get<float>();
        else
            spdlog::warn("{}: field \"ATKBonus\" missing or not a number; bonus 0", path);
        if (auto it = j->find("DisplayName"); it != j->end() && it->is_string()) w->DisplayName = it->get<std::string>();
        return w;
    });
}

void WeaponConfig::Awake() {
    auto record = Weapon::Load(weaponID);
    // Without a record the body keeps the ATKBonus it already has.
    if (!record) return;
    if (auto* control = GetComponent<WeaponControl>()) control->ATKBonus = record->ATKBonus;
}

}  // namespace game
