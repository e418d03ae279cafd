// Payload of a hero reward: which hero, and whether the grant has made it owned.
#pragma once

namespace game {

struct UnlockCharacter {
    /// Hero number 1..15.
    int ID = 0;
    /// Set by the reward grant once the hero is owned.
    bool bUnlocked = false;
};

}  // namespace game
