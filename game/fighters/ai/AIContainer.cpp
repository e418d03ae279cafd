// Tier choice of the enemy AI.
#include "game/fighters/ai/AIContainer.h"

namespace game {

// Turns a mode or a share of lost health into a row index; 0.5 lost gives 1, and NaN gives none.
std::optional<int> AIContainer::TierOf(MODE mode) {
    int m = int(mode);
    if (m < int(MODE::Normal) || m > int(MODE::Nightmare)) return std::nullopt;
    return m - 1;
}

std::optional<int> AIContainer::RageTier(float lost) {
    if (!(lost >= 0.4f)) return std::nullopt;
    if (lost <= 0.6f) return 1;
    if (lost <= 0.8f) return 2;
    return 3;
}

}  // namespace game
