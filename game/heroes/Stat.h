// One stat of a fighter as it is used in a fight: the upgrade level it was read at and its value.
#pragma once

namespace game {

struct Stat {
    /// Upgrade level the value belongs to (0 = not upgraded).
    int currentLevel = 0;
    /// The stat's value (attack, defence, health points or speed factor).
    float Value = 0;
};

}  // namespace game
