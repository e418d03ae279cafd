// Defaults, boolean rules, daily resets and the exact saved key texts of the shared stores.
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/AchievementData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/UIToast.h"
#include "support/GameHarness.h"
#include "support/SavedKeys.h"

using namespace game;
using engine::PlayerPrefs;

// The cases write through one side of the saved stores and read through the other: setters against
// getters, or accessors against raw PlayerPrefs keys. This fixes both the rules for reading a
// value and the key it is stored under, since a changed key would leave existing profiles with
// values nobody reads. Those that touch stored values run in their own GameHarness, so nothing
// carries over between them.
TEST(SavedData, FreshProfileDefaults) {
    testkit::GameHarness h;
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 1);
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    EXPECT_EQ(GameData::IndexAvatar(), 1);
    EXPECT_EQ(GameData::DayCount(), 0);
    EXPECT_EQ(GameData::UserVip(), 0);
    EXPECT_EQ(GameData::ChestData(), "");
    EXPECT_FALSE(GameData::CheckUpdate());
    EXPECT_EQ(SettingData::VolumeMusic(), 80);
    EXPECT_EQ(SettingData::VolumeSound(), 80);
    EXPECT_EQ(SettingData::PlayerName(), "UserGuest");
    EXPECT_TRUE(SettingData::OnMusic());
    EXPECT_TRUE(SettingData::JoyLeft());
    EXPECT_TRUE(SettingData::StartGame());
    // Reading this flag uses it up: the first read gives true, and the next one false, so the two
    // lines cannot be swapped or merged.
    EXPECT_TRUE(GameData::StaminaStart());
    EXPECT_FALSE(GameData::StaminaStart());
}

TEST(SavedData, BooleanRulesAndClamp) {
    testkit::GameHarness h;
    PlayerPrefs::SetInt("OnMusic", 2);
    PlayerPrefs::SetInt("CheckUpdate_Mrk", 2);
    // The same stored 2 reads as false here and as true for CheckUpdate. The stores have different
    // rules for what counts as true, so one reader cannot stand in for the other.
    EXPECT_FALSE(SettingData::OnMusic());
    EXPECT_TRUE(GameData::CheckUpdate());
    // Values are limited to 0 through 5 when read: -3 gives 0, 3 stays, and 9 gives 5. The stored
    // number is written directly, past any setter.
    for (auto [stored, read] : {std::pair{-3, 0}, {3, 3}, {9, 5}}) {
        PlayerPrefs::SetInt("UserVip", stored);
        EXPECT_EQ(GameData::UserVip(), read);
    }
}

TEST(SavedData, AddItemToastsAndAchievementSetters) {
    testkit::GameHarness h;
    GameData::AddItem(ItemType::Weapon, 3);
    // An item never stored counts as 1, so adding 3 gives 4.
    EXPECT_EQ(GameData::GetItemCount(ItemType::Weapon), 4);
    ASSERT_NE(Manager::Instance(), nullptr);
    ASSERT_NE(UIToast::Instance(), nullptr);
    // The weapon added above made no toast, while the health item below does.
    EXPECT_TRUE(UIToast::Instance()->toasts.empty());
    GameData::AddItem(ItemType::Health, 2);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 3);
    ASSERT_EQ(UIToast::Instance()->toasts.size(), 1u);
    EXPECT_EQ(UIToast::Instance()->toasts.front().type, TypeReward::Health);
    // The toast shows the amount added, 2, and not the new total of 3.
    EXPECT_EQ(UIToast::Instance()->toasts.front().text, "2");
    GameData::SetGoldSpend(120);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinSpend"), 120);
    // One setter feeds two places: the spending counter under its own key and the progress of the
    // achievement.
    EXPECT_EQ(AchievementData::GetCurrentValue(AchievementType::Generousity, ""), 120);
}

TEST(SavedData, ClearRoll) {
    // A reset needs either the daily gift taken or at least two "gRoll" actions used; one roll
    // alone is not enough.
    struct Case {
        bool dailyTaken;
        int rollsSet;
        bool expectReset;
    } cases[] = {{false, 1, false}, {false, 2, true}, {true, 0, true}, {false, 0, false}};
    for (auto& c : cases) {
        testkit::GameHarness h;
        GameData::SetDailyGifRewarded(c.dailyTaken);
        for (int id = 1; id <= c.rollsSet; ++id) GameData::SetRollAction(id, "gRoll", true);
        // This action is set in every row but does not count as a roll: the first row has one
        // "gRoll" plus this one and still expects no reset.
        GameData::SetRollAction(5, "gFree", true);
        GameData::SetStarGif(7);
        GameData::SetGifRewarded("mrk3", true);
        GameData::SetCheckUpdate(true);
        GameData::ClearRoll();
        // Cleared in every row, whether or not the rest is reset.
        EXPECT_FALSE(GameData::CheckUpdate());
        EXPECT_EQ(GameData::GetStarGif(), c.expectReset ? 0 : 7) << c.dailyTaken << c.rollsSet;
        EXPECT_EQ(GameData::GetGifRewarded("mrk3"), !c.expectReset);
        EXPECT_EQ(GameData::GetRollAction(5, "gFree"), !c.expectReset);
        if (c.expectReset) {
            EXPECT_FALSE(GameData::GetDailyGifRewarded());
        }
    }
}

TEST(SavedData, DailyVideoResetClearsBothFieldsOfEachPair) {
    testkit::GameHarness h;
    // The key joins the reward and the video names, as in GoldGoldShop_Count, so Gold and Gem keep
    // separate fields although both use GoldShop.
    for (auto [t, v] : {std::pair{TypeReward::Gold, VideoType::GoldShop},
                        {TypeReward::Stamina, VideoType::StaminaShop},
                        {TypeReward::Gem, VideoType::GoldShop}}) {
        // Both fields are set first, because an untouched pair would read as 0 and false even
        // without a reset.
        GameData::SetCountVideoReward(t, v, 3);
        GameData::SetRewardVideo(t, v);
    }
    GameData::ResetAllRewardVideo();
    for (auto [t, v] : {std::pair{TypeReward::Gold, VideoType::GoldShop},
                        {TypeReward::Stamina, VideoType::StaminaShop},
                        {TypeReward::Gem, VideoType::GoldShop}}) {
        EXPECT_EQ(GameData::GetCountVideoReward(t, v), 0);
        EXPECT_FALSE(GameData::GetRewardVideo(t, v));
    }
}

TEST(SavedData, ClearBeforeUPTurnsEveryBoostOffAndWritesOnlyThoseOn) {
    const UPGRADE_TYPE all[] = {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::SPEED, UPGRADE_TYPE::HP};
    struct Case {
        int atk, def, speed, hp;  // -1: never stored
    } cases[] = {{-1, -1, -1, -1}, {1, -1, 0, 2}, {1, 1, 1, 1}};
    for (auto& c : cases) {
        testkit::GameHarness h;
        const int values[] = {c.atk, c.def, c.speed, c.hp};
        // A -1 is skipped, so that key stays absent, which is not the same as a stored 0.
        for (size_t i = 0; i < 4; ++i)
            if (values[i] >= 0) GameData::SetBeforeUP(all[i], values[i]);
        for (int round = 0; round < 2; ++round) {  // the tutorial's end may clear again after the countdown
            GameData::ClearBeforeUP();
            for (size_t i = 0; i < 4; ++i) {
                const std::string key = std::string(Name(all[i])) + "BeforeUP";
                EXPECT_FALSE(GameData::GetBeforeUP(all[i])) << key << " round " << round;
                // Clearing must not create keys. In the second case ATK, SPEED and HP still have
                // theirs afterwards and DEF still has none, in both rounds.
                EXPECT_EQ(PlayerPrefs::HasKey(key), values[i] >= 0) << key << " round " << round;
            }
        }
    }
}

// Gold and Hero hand back the stored text, while Exp gives an empty string, so callers have to
// expect one.
TEST(SavedData, LoadRewardByType) {
    EXPECT_EQ(GameData::LoadReward({TypeReward::Gold, "500"}), "500");
    EXPECT_EQ(GameData::LoadReward({TypeReward::Hero, "C4"}), "C4");
    EXPECT_EQ(GameData::LoadReward({TypeReward::Exp, "30"}), "");
}

TEST(SavedData, KeysWrittenAreTheStoredTexts) {
    testkit::GameHarness h;
    SettingData::SetVolumeMusic(53);
    SettingData::SetOnSound(false);
    // The quotes and the apostrophe have to survive storage; the last line of the test reads the
    // name back.
    SettingData::SetPlayerName("Ann's \"best\"");
    GameData::SetDayRewarded("day3", true);
    GameData::SetBeforeUP(UPGRADE_TYPE::SPEED, 1);
    GameData::SetFirstPurchase("gem", 2);
    GameData::SetCountVideoReward(TypeReward::Gold, VideoType::GoldShop, 1);
    GameData::SetRewardVideo(TypeReward::Stamina, VideoType::StaminaShop);
    // Writes two keys, GemSpend and the RichMan achievement's value; the hero count on the next
    // line does the same with UnlockHero.
    GameData::SetGemSpend(5);
    GameData::SetCountHeroUnlock(2);
    GameData::SetItemCount(ItemType::Shield, 2);
    GameData::SetRollAction(3, "gFree", true);
    GameData::SetGifRewarded("mrk1", true);
    GameData::SetVideoNotEnoughCoin(1);
    GameData::SetProcessingLevel(0.5f);
    AchievementData::SetCurrentLevel(AchievementType::Warrior, 1);
    AchievementData::SetClaimAchievement("Warrior_0", true);
    AchievementData::SetCurrentValue(AchievementType::Perfection, "31", 9);
    TaskUtil::SetInt("COIN", 10);
    // Lists the keys stored in the harness's data folder, so the check does not go through the
    // accessors that wrote them.
    auto keys = testkit::SavedKeys(h.dataDir());
    // These texts are the save format and are matched letter by letter, including their spelling,
    // underscores and suffixes. Some put the parts together with no separator, such as
    // Perfection31.
    for (const char* k : {"VolumeMusic",
                          "OnSound",
                          "PlayerName",
                          "DayRewarded_day3",
                          "SPEEDBeforeUP",
                          "FirstPurchase_gem_2",
                          "GoldGoldShop_Count",
                          "StaminaStaminaShop_RewardVideo",
                          "GemSpend",
                          "AchievementData_GetCurrentTarget_RichMan",
                          "CountHeroUnlock",
                          "AchievementData_GetCurrentTarget_UnlockHero",
                          "Shield_ItemCount",
                          "GetRollAction3_gFree",
                          "GifRewarded_mrk1",
                          "VideoNotEnoughCoin_marlok",
                          "ProcessingLevel_Player",
                          "AchievementData_CurrnetLevel_Warrior",
                          "AchievementData_GetClaimAchievementWarrior_0",
                          "AchievementData_GetCurrentTarget_Perfection31",
                          "COIN"})
        EXPECT_TRUE(keys.count(k)) << k;
    EXPECT_EQ(SettingData::PlayerName(), "Ann's \"best\"");
}
