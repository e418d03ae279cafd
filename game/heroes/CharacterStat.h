// The four stats a fighter carries (attack, defence, health, speed), each with its level.
#pragma once
#include "game/heroes/Stat.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct CharacterStat {
    Stat ATK;
    Stat DEF;
    Stat HP;
    Stat SPD;

    /// A copy of the stat of `UT` (SPEED gives SPD); a fresh level-0, value-0 stat for None.
    Stat GetValue(UPGRADE_TYPE UT) const;
};

}  // namespace game
