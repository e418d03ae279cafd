// Skin data asset: a type with no fields yet; nothing in the game reads it.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

struct SkinData {};

inline void from_json(const nlohmann::json&, SkinData&) {}

}  // namespace game
