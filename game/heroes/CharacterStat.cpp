// Picking one stat of the bundle.
#include "game/heroes/CharacterStat.h"

namespace game {

// Maps an upgrade type to a copy of the matching member, so changing the returned stat leaves the
// bundle as it was.
Stat CharacterStat::GetValue(UPGRADE_TYPE UT) const {
    switch (UT) {
        case UPGRADE_TYPE::ATK:
            return ATK;
        case UPGRADE_TYPE::DEF:
            return DEF;
        case UPGRADE_TYPE::HP:
            return HP;
        case UPGRADE_TYPE::SPEED:
            return SPD;
        default:
            return Stat{};
    }
}

}  // namespace game
