// Shared progress counters, flags and state texts: one key each of the plain or the tamper-resistant
// store with a fixed default, saved at once. Key texts are part of the saved format.
#pragma once
#include <string>

#include "game/shell/core/GameTypes.h"

namespace game {

struct GameData {
    static constexpr int PriceStamina = 5;

    // Plain store.
    static int DayCount();
    static void SetDayCount(int v);
    static bool GetDayRewarded(const std::string& day);
    static void SetDayRewarded(const std::string& day, bool rewarded);
    /// VIP tier, clamped to 0..5 at read (it indexes the VIP tables).
    static int UserVip();
    static void SetUserVip(int v);
    static int PlayerLevel();
    static void SetPlayerLevel(int v);
    /// The player level the menu last announced with its level-up popup; -1 before the first menu.
    static int LevelUpShown();
    static void SetLevelUpShown(int v);
    static int PlayerExp();
    static void SetPlayerExp(int v);
    static float ProcessingLevel();
    static void SetProcessingLevel(float v);
    static bool CheckUpdate();
    static void SetCheckUpdate(bool b);
    static int IndexAvatar();
    static void SetIndexAvatar(int v);
    static bool RateUSNow();
    static void SetRateUSNow(bool b);
    static std::string LateVersion();
    static void SetLateVersion(const std::string& v);
    /// "SyncDataMrk" + the running app version.
    static bool SyncData();
    static void SetSyncData(bool b);
    static int Stamina();
    static void SetStamina(int v);
    /// First-time flag: true once, and the key becomes 1.
    static bool StaminaStart();
    static bool GetBeforeUP(UPGRADE_TYPE type);
    static void SetBeforeUP(UPGRADE_TYPE type, int value);
    /// Clears all four boost flags (the start of the fight that applied them).
    static void ClearBeforeUP();
    /// The boosts on now, one bit per type (1 << int(type)): read once as a fight loads, so that its start
    /// clears them without reading the saved data again in a frame of the fight.
    static unsigned BoostsOn();
    /// Clears the boosts in `on` (bits as `BoostsOn` gives them), together; the others are not written.
    static void ClearBeforeUP(unsigned on);
    static bool GetFirstPurchase(const std::string& prefix, int index);
    static void SetFirstPurchase(const std::string& prefix, int index);
    static int GetCountVideoReward(TypeReward type, VideoType video);
    static void SetCountVideoReward(TypeReward type, VideoType video, int count);
    static bool GetRewardVideo(TypeReward type, VideoType video);
    static void SetRewardVideo(TypeReward type, VideoType video);
    /// Totals whose setters also report to their achievement first.
    static int GoldSpend();
    static void SetGoldSpend(int v);
    static int GemSpend();
    static void SetGemSpend(int v);
    static int CountVideoAllTime();
    static void SetCountVideoAllTime(int v);
    static int CountHeroUnlock();
    static void SetCountHeroUnlock(int v);
    static int TotalGem();
    static void SetTotalGem(int v);

    // Tamper-resistant store.
    static int GetStarGif();
    static void SetStarGif(int v);
    static bool GetDailyGifRewarded();
    static void SetDailyGifRewarded(bool b);
    static bool GetGifRewarded(const std::string& key);
    static void SetGifRewarded(const std::string& key, bool b);
    static bool GetRollAction(int idRoll, const std::string& text);
    static void SetRollAction(int idRoll, const std::string& text, bool b);
    static int CountRoll();
    static void SetCountRoll(int v);
    /// Items held; a new player owns one of each.
    static int GetItemCount(ItemType type);
    static void SetItemCount(ItemType type, int count);
    /// Adds items; health, shield and attack show their plus toast first.
    static void AddItem(ItemType type, int amount);
    static int CountVideoSpine();
    static void SetCountVideoSpine(int v);
    static std::string ChestData();
    static void SetChestData(const std::string& v);
    static std::string WeaponRandom();
    static void SetWeaponRandom(const std::string& v);
    static int VideoNotEnoughCoin();
    static void SetVideoNotEnoughCoin(int v);

    /// Daily roll reset: clears the star track when its gift was taken or two or more rolls are set;
    /// always clears the update-check flag.
    static void ClearRoll();
    /// Daily reset of the shop video rewards.
    static void ResetAllRewardVideo();
    /// The reward's data text for Gold, Gem, Hero, Health, Shield and Attack; empty for the others.
    static std::string LoadReward(const RollConfig& roll);

    /// Version text used in "SyncDataMrk" keys.
    static std::string AppVersion();
};

}  // namespace game
