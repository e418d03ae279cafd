// What the item bar reaches of the parts of the game above the fight's items: the rewarded videos of the ads
// service, the campaign's level number, the arena's enemy and its off-screen pointer. The game's set-up fills
// them; unset, no video is ever ready, the level is 1, the arena has no enemy and no pointer is shown.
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
    /// World position of an enemy in the arena, if one is there.
    static inline std::function<std::optional<engine::Vec2>()> GetEnemyPos;
    /// The off-screen pointer: shows a picture (sprite path), points from the hero toward a world spot, hides.
    static inline std::function<void(const std::string& sprite)> PointerShow;
    static inline std::function<void(engine::Vec2 from, engine::Vec2 spot)> PointerSync;
    static inline std::function<void()> PointerOff;

    static bool VideoReady() { return CheckVideoReward && ShowVideoReward && CheckVideoReward(); }
    static int Level() { return LevelPlay ? LevelPlay() : 1; }
    static void Reset() {
        CheckVideoReward = nullptr;
        ShowVideoReward = nullptr;
        LevelPlay = nullptr;
        GetEnemyPos = nullptr;
        PointerShow = nullptr;
        PointerSync = nullptr;
        PointerOff = nullptr;
    }
};

}  // namespace game
