// Reading the enemy female flags.
#include "game/fighters/stats/CharacterSex.h"

#include <spdlog/spdlog.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Looks up a hero's flag in a list read from kPath, where hero value n has index n - 1; values
// outside the list give false and one warning per value.
bool CharacterSex::Sex(CharacterID Id) const {
    int i = int(Id) - 1;
    // With 3 entries, value 3 reads index 2, while values 0 and 4 give -1 and 3 and are refused.
    if (i < 0 || i >= int(bCharacterSex.size())) {
        engine::Log::WarnOnce(fmt::format("CharacterSex:{}", int(Id)),
                              fmt::format("{} has no entry for hero value {}; taken as male", kPath, int(Id)));
        return false;
    }
    return bCharacterSex[size_t(i)];
}

std::shared_ptr<const CharacterSex> CharacterSex::Load() { return engine::Resources::Load<CharacterSex>(kPath); }

// Throws when the key is absent or an entry is not a boolean.
void from_json(const nlohmann::json& j, CharacterSex& s) { s.bCharacterSex = j.at("bCharacterSex").get<std::vector<bool>>(); }

}  // namespace game
