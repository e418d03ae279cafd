// Achievement counter keys.
#include "game/shell/saved/AchievementData.h"

#include "engine/store/PlayerPrefs.h"

namespace game {
using engine::PlayerPrefs;

int AchievementData::GetCurrentLevel(AchievementType type) {
    return PlayerPrefs::GetInt(std::string("AchievementData_CurrnetLevel_") + Name(type), 0);
}
void AchievementData::SetCurrentLevel(AchievementType type, int newLevel) {
    PlayerPrefs::SetInt(std::string("AchievementData_CurrnetLevel_") + Name(type), newLevel);
    PlayerPrefs::Save();
}
int AchievementData::GetCurrentValue(AchievementType type, const std::string& subKey) {
    return PlayerPrefs::GetInt(std::string("AchievementData_GetCurrentTarget_") + Name(type) + subKey, 0);
}
void AchievementData::SetCurrentValue(AchievementType type, const std::string& subKey, int newValue) {
    PlayerPrefs::SetInt(std::string("AchievementData_GetCurrentTarget_") + Name(type) + subKey, newValue);
    PlayerPrefs::Save();
}
bool AchievementData::GetClaimAchievement(const std::string& key) {
    return PlayerPrefs::GetInt("AchievementData_GetClaimAchievement" + key, 0) != 0;
}
void AchievementData::SetClaimAchievement(const std::string& key, bool claimed) {
    PlayerPrefs::SetInt("AchievementData_GetClaimAchievement" + key, claimed ? 1 : 0);
    PlayerPrefs::Save();
}

}  // namespace game
