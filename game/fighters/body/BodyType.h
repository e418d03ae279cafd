// The role of a limb in hits; the names are also the tags of the limb and of its collider.
#pragma once
#include <optional>
#include <string_view>

namespace game {

enum class BodyType { None = 0, Attack = 1, Defence = 2, Semi = 3 };

/// "None", "Attack", "Defence" or "Semi".
const char* Name(BodyType t);
/// The role named `name`; nullopt for any other text.
std::optional<BodyType> BodyTypeFromName(std::string_view name);

}  // namespace game
