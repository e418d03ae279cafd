// One level row of a hero: its four stats at one upgrade level.
#pragma once
#include "game/shell/core/GameTypes.h"

namespace game {

struct CharacterFormat {
    /// The row's number as written in the table (kept, never used for look-up).
    int ID = 0;
    float ATK = 0;
    float DEF = 0;
    /// Maximum health points.
    float HP = 0;
    /// Move-speed factor.
    float Speed = 0;

    /// The row's value of one stat (SPEED gives Speed); 0 for None.
    float GetValue(UPGRADE_TYPE UT) const;
};

}  // namespace game
