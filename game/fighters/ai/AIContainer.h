// The enemy AI's tuning rows, one per difficulty tier, and the rule that picks a tier from the health lost.
#pragma once
#include <array>
#include <optional>

#include "game/shell/core/GameTypes.h"

namespace game {

struct AIContainer {
    /// One row: delayMove (seconds of real time), attackHead (world units above the player's root),
    /// pickWeapon (1: weapons are fetched), rangX (world units).
    using Row = std::array<float, 4>;
    static constexpr int kTiers = 4;
    /// Rows by tier index: 0 Normal, 1 Hard, 2 SrazyHard, 3 Nightmare.
    static constexpr std::array<Row, kTiers> rows{{{4, 0.5f, 1, 6}, {3, 1.5f, 1, 8}, {2, 2.5f, 1, 9}, {1, 3, 1, 11}}};

    /// The starting tier of a mode: Normal..Nightmare give 0..3; any other mode nullopt (the Normal row, unmarked).
    static std::optional<int> TierOf(MODE mode);
    /// The tier a fighter that has lost `lost` (0..1) of its health is raised to: below 0.4 none, up to 0.6
    /// Hard, up to 0.8 SrazyHard, above Nightmare.
    static std::optional<int> RageTier(float lost);
};

}  // namespace game
