// What the item bar reaches of the parts of the game above the fight's items: the arena's enemy and its
// off-screen pointer (its rewarded videos go through the screens' shared `RewardedVideo`). The game's set-up
// fills them; unset, the arena has no enemy and no pointer is shown.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game {

struct ItemServices {
    /// World position of an enemy in the arena, if one is there.
    static inline std::function<std::optional<engine::Vec2>()> GetEnemyPos;
    /// The off-screen pointer: shows a picture (sprite path), points from the hero toward a world spot, hides.
    static inline std::function<void(const std::string& sprite)> PointerShow;
    static inline std::function<void(engine::Vec2 from, engine::Vec2 spot)> PointerSync;
    static inline std::function<void()> PointerOff;

    static void Reset() {
        GetEnemyPos = nullptr;
        PointerShow = nullptr;
        PointerSync = nullptr;
        PointerOff = nullptr;
    }
};

}  // namespace game
