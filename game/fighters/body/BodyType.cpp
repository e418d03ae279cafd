// Names of the limb roles (they are also tags).
#include "game/fighters/body/BodyType.h"

namespace game {

const char* Name(BodyType t) {
    static const char* names[] = {"None", "Attack", "Defence", "Semi"};
    int i = int(t);
    return i >= 0 && i < 4 ? names[i] : "None";
}

std::optional<BodyType> BodyTypeFromName(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (name == Name(BodyType(i))) return BodyType(i);
    return std::nullopt;
}

}  // namespace game
