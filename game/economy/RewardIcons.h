// The small reward icons that the reward screens (the lucky wheel's slots, the login reward's day cells, the
// video ladder's steps) create under a cell: an amount widget (`RollGold`: a picture over "+amount") or a hero
// widget (`RollSkin`), each registered under the resource path the screen asks for.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/shell/core/GameTypes.h"

namespace game {

struct RewardIcons {
    /// Registers an amount widget under `path`: the picture of `type` (`piles` coin pictures for coins, 1 to 4)
    /// over its "+amount" text, `size` canvas units across.
    static void RegisterAmount(const std::string& path, TypeReward type, float size, int piles = 1);
    /// Registers a hero widget under `path`: the hero's figure scaled to fit `size` and its name.
    static void RegisterHero(const std::string& path, float size);
    /// The widgets each reward screen uses: `prefix` + "Gold", "Gold 1" .. "Gold 4", "Hero", "Health", "Shield",
    /// "Attack".
    static void RegisterSet(const std::string& prefix, float size);
};

}  // namespace game
