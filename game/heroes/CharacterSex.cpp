// Reading the enemy female flags.
#include "game/heroes/CharacterSex.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Answers from a list of flags, read out of a JSON asset, whether a hero is female; hero value 1
// uses entry 0, and a value outside the list is logged and counts as male.
bool CharacterSex::Sex(CharacterID Id) const {
    int i = int(Id) - 1;
    if (i < 0 || i >= int(bCharacterSex.size())) {
        engine::Log::WarnOnce(fmt::format("CharacterSex:{}", int(Id)),
                              fmt::format("{} has no entry for hero value {}; taken as male", kPath, int(Id)));
        return false;
    }
    return bCharacterSex[size_t(i)];
}

std::shared_ptr<const CharacterSex> CharacterSex::Load() { return engine::Resources::Load<CharacterSex>(kPath); }

void ReadJson(const engine::JsonReader& j, CharacterSex& s) {
    s.bCharacterSex.clear();
    if (!j.Has("bCharacterSex")) j.Warn("bCharacterSex", "is missing: every hero is taken as male");
    auto flags = j.List("bCharacterSex");
    // Takes at most 64 flags. The fallback false still fills a place, so later flags keep their
    // hero.
    for (size_t i = 0; i < std::min<size_t>(flags.Size(), 64); ++i) s.bCharacterSex.push_back(flags.Bool(int(i), false));
}

}  // namespace game
