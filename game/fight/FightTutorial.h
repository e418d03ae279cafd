// Whether this fight is the first-fight tutorial: the flag is set for the first launch, but the fight plays the
// tutorial only when something runs its script; otherwise it is an ordinary campaign level.
#pragma once

namespace game {

struct FightTutorial {
    /// Decided when the fight scene is built.
    static inline bool on = false;
    static bool On() { return on; }
};

}  // namespace game
