// What the item bar reaches of the parts of the game above the fight's items: the rewarded videos of the ads
// service and the campaign's level number. The game's set-up fills them; unset, no video is ever ready and the
// level is 1. The arena's enemy and the gift's off-screen pointer are the fight's own (FightSeams).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game {

struct ItemServices {
    /// A rewarded video can be shown now.
    static inline std::function<bool()> CheckVideoReward;
    /// Shows a rewarded video under a placement name and level; the callback hears true only when it was watched
    /// to the end. Answers whether the request is under way (false: refused; the callback may never come).
    static inline std::function<bool(std::function<void(bool)>, const std::string& placement, int level)> ShowVideoReward;
    /// The number of the level being played.
    static inline std::function<int()> LevelPlay;

    static bool VideoReady() { return CheckVideoReward && ShowVideoReward && CheckVideoReward(); }
    static int Level() { return LevelPlay ? LevelPlay() : 1; }
    static void Reset() {
        CheckVideoReward = nullptr;
        ShowVideoReward = nullptr;
        LevelPlay = nullptr;
    }
};

}  // namespace game
