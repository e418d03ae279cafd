// Which heroes are female when they fight as enemies: the data asset "EnemyInMap/CharacterSex".
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonReader.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct CharacterSex {
    static constexpr const char* kPath = "EnemyInMap/CharacterSex";

    /// Entry i - 1: the hero of CharacterID value i is female.
    std::vector<bool> bCharacterSex;

    /// True when the hero is female; a hero without an entry logs once and counts as male.
    bool Sex(CharacterID Id) const;
    /// The shared asset; null with one log line when missing or unreadable.
    static std::shared_ptr<const CharacterSex> Load();
};

void ReadJson(const engine::JsonReader& j, CharacterSex& s);

}  // namespace game
