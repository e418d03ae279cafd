// Answer of the level chests to whether a level makes a level-gated hero buyable.
#pragma once
#include <string>

namespace game {

struct UnLockHero {
    /// Hero name made buyable; empty when none.
    std::string idHero;
    bool availaible = false;
};

}  // namespace game
