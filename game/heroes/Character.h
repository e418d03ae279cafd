// A hero's record: the data asset "CharacterConfig/<hero>" (weapon, sex, unlock terms, card texts, rating,
// class) and its level rows, read from the text asset of the same path when the record is loaded.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "game/heroes/CharacterFormat.h"
#include "game/heroes/CharacterStat.h"
#include "game/heroes/Stat.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class Character {
public:
    /// The hero's own weapon, handed to it at the start of each fight; None for none.
    WeaponID weaponID = WeaponID::None;
    bool bMale = true;
    CharacterID characterID = CharacterID::None;
    /// Level rows: position L holds the stats at upgrade level L.
    std::vector<CharacterFormat> formats;
    TYPE_UNLOCK TypeUnlock = TYPE_UNLOCK::None;
    /// Price in coins or gems, or the number of rewarded videos.
    float ValueToUnlock = 0;
    /// Card text while the hero is locked.
    std::string textLock;
    /// Buyable only once the hero has been made available (player-level gate).
    bool bLockHero = false;
    /// Card text describing the hero's special skill.
    std::string subPow;
    /// Rating in stars (a .5 is a half star on the card).
    float star = 1.5f;
    TYPE_CHAR type_Char = TYPE_CHAR::None;

    /// Resource path of a hero's record and level rows: "CharacterConfig/" + hero name.
    static std::string PathOf(CharacterID id);
    /// The shared record of a hero with its level rows; null (logged once) for None or a missing record.
    static std::shared_ptr<const Character> Load(CharacterID id);
    /// Same by hero name ("C1".."C15"); any other name logs once and gives null.
    static std::shared_ptr<const Character> Load(const std::string& hero);

    /// The stat at the hero's saved upgrade level of `UT` (CharacterData.CharacterLevel); value 0 for None.
    Stat Get(UPGRADE_TYPE UT) const;
    /// The stat at `level`; a level outside the rows reads the nearest row (logged), currentLevel stays `level`.
    Stat Get(UPGRADE_TYPE UT, int level) const;
    /// The four stats, each at its own saved level.
    CharacterStat CurrentFormat() const;

    /// Parses one level row "ID<TAB>ATK<TAB>DEF<TAB>HP<TAB>Speed" (Speed may use the decimal comma); nullopt when a
    /// field is missing or not a number.
    static std::optional<CharacterFormat> Convert(const std::string& flevel);
    /// Rebuilds `formats` from the hero's level-row text and checks the hero's unlock-table row. Rows stop at the
    /// first unreadable one (logged); blank lines are skipped.
    void OnValidate();
    /// True when the unlock table "CharacterConfig/UnlockConfig" has a row for this hero.
    bool GetUnlock() const;
    /// True when the first TAB-separated field of `text` is this hero's name.
    bool Check(const std::string& text) const;
};

/// Reads the record's fields (enumerations by name or number; absent fields keep their defaults) and, when the
/// record names its hero, its level rows.
void ReadJson(const engine::JsonReader& j, Character& c);

}  // namespace game
