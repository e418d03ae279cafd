// Saved achievement progress that other features write: the key format of the achievement counters.
#pragma once
#include <string>

#include "game/shell/core/GameTypes.h"

namespace game {

struct AchievementData {
    /// Index of the current level of the type's achievements ("AchievementData_CurrnetLevel_" + type).
    static int GetCurrentLevel(AchievementType type);
    static void SetCurrentLevel(AchievementType type, int newLevel);
    /// The counter ("AchievementData_GetCurrentTarget_" + type + sub-key); written as given, never clamped.
    static int GetCurrentValue(AchievementType type, const std::string& subKey);
    static void SetCurrentValue(AchievementType type, const std::string& subKey, int newValue);
    /// Claimed flag of one level; key is type name + "_" + level index.
    static bool GetClaimAchievement(const std::string& key);
    static void SetClaimAchievement(const std::string& key, bool claimed);
};

}  // namespace game
