// Reading one stat of a level row.
#include "game/heroes/CharacterFormat.h"

namespace game {

float CharacterFormat::GetValue(UPGRADE_TYPE UT) const {
    switch (UT) {
        case UPGRADE_TYPE::ATK:
            return ATK;
        case UPGRADE_TYPE::DEF:
            return DEF;
        case UPGRADE_TYPE::HP:
            return HP;
        case UPGRADE_TYPE::SPEED:
            return Speed;
        default:
            return 0;
    }
}

}  // namespace game
