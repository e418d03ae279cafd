// A designer list of rewards ("rollsConfig"), read by the reward features (wheel lists, video ladder lists).
// Entries that cannot be granted are refused with a log line naming the file and the field: stamina (there is
// no stamina balance), unknown types, and amounts that are not decimal integers of 0 or more.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/JsonReader.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct RollData {
    std::vector<RollConfig> rollsConfig;
};

/// The field "typeReward": a type's number or its name; nothing when it is neither.
std::optional<TypeReward> ReadTypeReward(const engine::JsonReader& j);
/// Reads one reward: "typeReward" (the number or the name) and "_data" (text, or a whole number).
bool ReadRollConfig(const engine::JsonReader& j, RollConfig& out);
void ReadJson(const engine::JsonReader& j, RollData& data);

}  // namespace game
