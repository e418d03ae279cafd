// Progress keys, defaults and the daily resets.
#include "game/shell/saved/GameData.h"

#include <algorithm>

#include "engine/platform/Device.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/StoreDatabase.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/AchievementData.h"
#include "game/shell/uikit/UIToast.h"

namespace game {
using engine::PlayerPrefs;
namespace {
int GetI(const std::string& key, int def) { return PlayerPrefs::GetInt(key, def); }
void SetI(const std::string& key, int v) {
    PlayerPrefs::SetInt(key, v);
    PlayerPrefs::Save();
}
bool GetB(const std::string& key) { return PlayerPrefs::GetInt(key, 0) != 0; }
void SetB(const std::string& key, bool b) { SetI(key, b ? 1 : 0); }
std::string VideoKey(TypeReward t, VideoType v, const char* suffix) { return std::string(Name(t)) + Name(v) + suffix; }
}  // namespace

std::string GameData::AppVersion() { return engine::Device::AppVersion(); }

int GameData::DayCount() { return GetI("DayCount", 0); }
void GameData::SetDayCount(int v) { SetI("DayCount", v); }
bool GameData::GetDayRewarded(const std::string& day) { return GetB("DayRewarded_" + day); }
void GameData::SetDayRewarded(const std::string& day, bool rewarded) { SetB("DayRewarded_" + day, rewarded); }
int GameData::UserVip() { return std::clamp(GetI("UserVip", 0), 0, 5); }
void GameData::SetUserVip(int v) { SetI("UserVip", v); }
int GameData::PlayerLevel() { return GetI("PlayerLevel", 1); }
int GameData::LevelUpShown() { return GetI("LevelUpShown", -1); }
void GameData::SetLevelUpShown(int v) { SetI("LevelUpShown", v); }
void GameData::SetPlayerLevel(int v) { SetI("PlayerLevel", v); }
int GameData::PlayerExp() { return GetI("PlayerExp", 0); }
void GameData::SetPlayerExp(int v) { SetI("PlayerExp", v); }
float GameData::ProcessingLevel() { return PlayerPrefs::GetFloat("ProcessingLevel_Player", 0); }
void GameData::SetProcessingLevel(float v) {
    PlayerPrefs::SetFloat("ProcessingLevel_Player", v);
    PlayerPrefs::Save();
}
bool GameData::CheckUpdate() { return GetB("CheckUpdate_Mrk"); }
void GameData::SetCheckUpdate(bool b) { SetB("CheckUpdate_Mrk", b); }
int GameData::IndexAvatar() { return GetI("IndexAvatar", 1); }
void GameData::SetIndexAvatar(int v) { SetI("IndexAvatar", v); }
bool GameData::RateUSNow() { return GetB("RateUSNow"); }
void GameData::SetRateUSNow(bool b) { SetB("RateUSNow", b); }
std::string GameData::LateVersion() { return PlayerPrefs::GetString("LateVersion", ""); }
void GameData::SetLateVersion(const std::string& v) {
    PlayerPrefs::SetString("LateVersion", v);
    PlayerPrefs::Save();
}
bool GameData::SyncData() { return GetB("SyncDataMrk" + AppVersion()); }
void GameData::SetSyncData(bool b) { SetB("SyncDataMrk" + AppVersion(), b); }
int GameData::Stamina() { return GetI("Stamina", 0); }
void GameData::SetStamina(int v) { SetI("Stamina", v); }
bool GameData::StaminaStart() { return TaskUtil::CheckKeyOne("StaminaStart"); }
namespace {
constexpr UPGRADE_TYPE kBoosts[] = {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::SPEED, UPGRADE_TYPE::HP};
}  // namespace

unsigned GameData::BoostsOn() {
    unsigned on = 0;
    for (auto t : kBoosts)
        if (GetBeforeUP(t)) on |= 1u << int(t);
    return on;
}

void GameData::ClearBeforeUP() { ClearBeforeUP(BoostsOn()); }

void GameData::ClearBeforeUP(unsigned on) {
    // Runs in a fight frame (the countdown's close): only the boosts still on are written, together, so a
    // fight without boosts commits nothing there and one with boosts commits once.
    if (on == 0) return;
    engine::StoreDatabase::Transaction together;
    for (auto t : kBoosts)
        if (on & (1u << int(t))) SetBeforeUP(t, 0);
}
bool GameData::GetBeforeUP(UPGRADE_TYPE type) { return GetB(std::string(Name(type)) + "BeforeUP"); }
void GameData::SetBeforeUP(UPGRADE_TYPE type, int value) { SetI(std::string(Name(type)) + "BeforeUP", value); }
bool GameData::GetFirstPurchase(const std::string& prefix, int index) {
    return GetB("FirstPurchase_" + prefix + "_" + std::to_string(index));
}
void GameData::SetFirstPurchase(const std::string& prefix, int index) {
    SetB("FirstPurchase_" + prefix + "_" + std::to_string(index), true);
}
int GameData::GetCountVideoReward(TypeReward type, VideoType video) { return GetI(VideoKey(type, video, "_Count"), 0); }
void GameData::SetCountVideoReward(TypeReward type, VideoType video, int count) { SetI(VideoKey(type, video, "_Count"), count); }
bool GameData::GetRewardVideo(TypeReward type, VideoType video) { return GetB(VideoKey(type, video, "_RewardVideo")); }
void GameData::SetRewardVideo(TypeReward type, VideoType video) { SetB(VideoKey(type, video, "_RewardVideo"), true); }

int GameData::GoldSpend() { return GetI("CoinSpend", 0); }
void GameData::SetGoldSpend(int v) {
    AchievementData::SetCurrentValue(AchievementType::Generousity, "", v);
    SetI("CoinSpend", v);
}
int GameData::GemSpend() { return GetI("GemSpend", 0); }
void GameData::SetGemSpend(int v) {
    AchievementData::SetCurrentValue(AchievementType::RichMan, "", v);
    SetI("GemSpend", v);
}
int GameData::CountVideoAllTime() { return GetI("CountVideoAllTime", 0); }
void GameData::SetCountVideoAllTime(int v) {
    AchievementData::SetCurrentValue(AchievementType::SmartPeople, "", v);
    SetI("CountVideoAllTime", v);
}
int GameData::CountHeroUnlock() { return GetI("CountHeroUnlock", 0); }
void GameData::SetCountHeroUnlock(int v) {
    AchievementData::SetCurrentValue(AchievementType::UnlockHero, "", v);
    SetI("CountHeroUnlock", v);
}
int GameData::TotalGem() { return GetI("TotalGemCount", 0); }
void GameData::SetTotalGem(int v) { SetI("TotalGemCount", v); }

int GameData::GetStarGif() { return TaskUtil::GetInt("StarGif_Roll", 0); }
void GameData::SetStarGif(int v) { TaskUtil::SetInt("StarGif_Roll", v); }
bool GameData::GetDailyGifRewarded() { return TaskUtil::GetInt("GetDailyGifRewarded", 0) != 0; }
void GameData::SetDailyGifRewarded(bool b) { TaskUtil::SetInt("GetDailyGifRewarded", b ? 1 : 0); }
bool GameData::GetGifRewarded(const std::string& key) { return TaskUtil::GetInt("GifRewarded_" + key, 0) != 0; }
void GameData::SetGifRewarded(const std::string& key, bool b) { TaskUtil::SetInt("GifRewarded_" + key, b ? 1 : 0); }
bool GameData::GetRollAction(int idRoll, const std::string& text) {
    return TaskUtil::GetInt("GetRollAction" + std::to_string(idRoll) + "_" + text, 0) != 0;
}
void GameData::SetRollAction(int idRoll, const std::string& text, bool b) {
    TaskUtil::SetInt("GetRollAction" + std::to_string(idRoll) + "_" + text, b ? 1 : 0);
}
int GameData::CountRoll() { return TaskUtil::GetInt("Gif_CountRoll", 0); }
void GameData::SetCountRoll(int v) { TaskUtil::SetInt("Gif_CountRoll", v); }
int GameData::GetItemCount(ItemType type) { return TaskUtil::GetInt(std::string(Name(type)) + "_ItemCount", 1); }
void GameData::SetItemCount(ItemType type, int count) { TaskUtil::SetInt(std::string(Name(type)) + "_ItemCount", count); }

void GameData::AddItem(ItemType type, int amount) {
    TypeReward toast = TypeReward::None;
    if (type == ItemType::Attack) toast = TypeReward::Attack;
    if (type == ItemType::Shield) toast = TypeReward::Shield;
    if (type == ItemType::Health) toast = TypeReward::Health;
    if (toast != TypeReward::None) UIToast::ShowReward(toast, std::to_string(amount), true);
    SetItemCount(type, GetItemCount(type) + amount);
}

int GameData::CountVideoSpine() { return TaskUtil::GetInt("CountVideoSpine", 0); }
void GameData::SetCountVideoSpine(int v) { TaskUtil::SetInt("CountVideoSpine", v); }
std::string GameData::ChestData() { return TaskUtil::GetString("GameDataChestData", ""); }
void GameData::SetChestData(const std::string& v) { TaskUtil::SetString("GameDataChestData", v); }
std::string GameData::WeaponRandom() { return TaskUtil::GetString("WeaponRandomData", ""); }
void GameData::SetWeaponRandom(const std::string& v) { TaskUtil::SetString("WeaponRandomData", v); }
int GameData::VideoNotEnoughCoin() { return TaskUtil::GetInt("VideoNotEnoughCoin_marlok", 0); }
void GameData::SetVideoNotEnoughCoin(int v) { TaskUtil::SetInt("VideoNotEnoughCoin_marlok", v); }

void GameData::ClearRoll() {
    bool reset = GetDailyGifRewarded();
    if (!reset) {
        int rolled = 0;
        for (int id = 1; id <= 10; ++id)
            if (GetRollAction(id, "gRoll")) ++rolled;
        reset = rolled >= 2;
    }
    if (reset) {
        SetDailyGifRewarded(false);
        SetStarGif(0);
        for (int d = 0; d <= 9; ++d) SetGifRewarded("mrk" + std::to_string(d), false);
        for (int id = 1; id <= 10; ++id) {
            SetRollAction(id, "gRoll", false);
            SetRollAction(id, "gFree", false);
        }
    }
    SetCheckUpdate(false);
}

void GameData::ResetAllRewardVideo() {
    for (auto [type, video] :
         {std::pair{TypeReward::Gold, VideoType::GoldShop}, std::pair{TypeReward::Stamina, VideoType::StaminaShop},
          std::pair{TypeReward::Gem, VideoType::GoldShop}}) {
        SetI(VideoKey(type, video, "_RewardVideo"), 0);
        SetI(VideoKey(type, video, "_Count"), 0);
    }
    // The shop's gem button counts under the "None" pair: clear its count and limit flag.
    SetI(VideoKey(TypeReward::Gem, VideoType::None, "_RewardVideo"), 0);
    SetI(VideoKey(TypeReward::Gem, VideoType::None, "_Count"), 0);
    PlayerPrefs::Save();
}

std::string GameData::LoadReward(const RollConfig& roll) {
    switch (roll.typeReward) {
        case TypeReward::Gold:
        case TypeReward::Gem:
        case TypeReward::Hero:
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
            return roll._data;
        default:
            return {};
    }
}

}  // namespace game
