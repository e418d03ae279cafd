// Whether this fight is the first launch's tutorial fight: read from the fight context, so it holds for that one
// fight and for nothing after it.
#pragma once
#include "game/fight/FightContext.h"

namespace game {

struct FightTutorial {
    static bool On() {
        auto* context = FightContext::Current();
        return context && context->firstFight;
    }
};

}  // namespace game
