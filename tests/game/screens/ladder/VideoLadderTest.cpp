// The video reward ladder behind the menu's reward button: the list of the day, opening at any time scale, a step
// paid for a watched video and nothing for one not watched, the day-long trial step (and what it gives when every
// hero is owned), the last step, Gem steps, the cached lists left alone, and the screen at common window sizes.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RollData.h"
#include "game/economy/VideoRewardData.h"
#include "game/screens/ladder/VideoLadder.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "support/ShellGame.h"

using namespace game;

namespace {
struct Ladder {
    shelltest::ShellGame g;
    bool ready = true, watch = true;
    std::vector<std::string> placements;
    // count is the number of steps already paid: with 2, steps 0 and 1 are done and step 2 is the
    // current one. It is stored before Open, so the screen comes up in that state.
    explicit Ladder(int count = 0, int width = 960, int height = 540) : g(width, height) {
        // Today's login reward is taken: the ladder alone opens over the menu.
        GameData::SetDayRewarded("day1", true);
        g.LaunchToMenu();
        RewardedVideo::CheckVideoReward = [this] { return ready; };
        // The callback runs inside the call, so the answer arrives with no countdown or ad to wait
        // for.
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            cb(watch);
        };
        VideoRewardManager::SetCountVideo(count);
    }
    // The hooks are shared and capture this, so they are cleared before the object goes; a later
    // call would otherwise reach a dead Ladder. The time scale is shared too, and one test leaves
    // it at 0.
    ~Ladder() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
        engine::Time::timeScale = 1;
    }
    // Needs the menu loaded. The second of running lets the screen appear and the current step's
    // button find its video; callers check the result for null.
    VideoRewardManager* Open() {
        g.Click(shelltest::ShellGame::Find("BtnReward"));
        g.s.h.AdvanceSeconds(1);
        return VideoRewardManager::Instance();
    }
    // Looks the screen up on each call, so it stays right after a close and reopen. The screen
    // must be open, and j counts from 0.
    UIVideoReward* Step(int j) { return VideoRewardManager::Instance()->rollOptions[size_t(j)].get(); }
    static bool Free(UIVideoReward* c) { return c->btnVideo->btn->interactable; }
};
}  // namespace

// Seven lists repeat by day: day 13 gives 6, 14 gives 7 and 15 starts again at 1. Day 0 must give
// 7, which a plain (day - 1) % 7 + 1 would miss, since in C++ it yields 0.
TEST(VideoLadder, ListOfTheDay) {
    const std::pair<int, int> cases[] = {{0, 7}, {1, 1}, {3, 3}, {7, 7}, {8, 1}, {13, 6}, {14, 7}, {15, 1}, {21, 7}, {22, 1}};
    for (auto [day, list] : cases) EXPECT_EQ(VideoRewardManager::ListOfDay(day), list) << "day " << day;
    for (int d = 1; d <= 21; ++d) {
        int l = VideoRewardManager::ListOfDay(d);
        EXPECT_GE(l, 1);
        EXPECT_LE(l, 7);
    }
}

TEST(VideoLadder, OpensAtAnyTimeScaleFromTheMenusRewardButton) {
    for (float scale : {0.f, 0.5f}) {
        Ladder l;
        engine::Time::timeScale = scale;
        auto* m = l.Open();
        ASSERT_TRUE(m) << "time scale " << scale;
        EXPECT_FALSE(Manager::IsWaiting()) << "opened, time scale " << scale;
        EXPECT_EQ(m->lateIDData, VideoRewardManager::ListOfDay(GameData::DayCount()));
        EXPECT_TRUE(Ladder::Free(l.Step(0))) << "the current step is released once a video is ready";
        EXPECT_FALSE(Ladder::Free(l.Step(1)));
        // The lock marker means not yet paid, so even the current, pressable step shows it.
        EXPECT_TRUE(l.Step(0)->rectLock->activeSelf());
        EXPECT_FALSE(l.Step(0)->rectDone->activeSelf());
    }
}

TEST(VideoLadder, AWatchedVideoPaysTheStepAndOneNotWatchedPaysNothing) {
    Ladder l(2);
    auto* m = l.Open();
    ASSERT_TRUE(m);
    EXPECT_TRUE(l.Step(0)->rectDone->activeSelf());
    EXPECT_TRUE(l.Step(1)->rectDone->activeSelf());
    EXPECT_TRUE(l.Step(2)->rectLock->activeSelf());
    const RollConfig entry = m->roll[2];
    // Reads whichever balance this step pays into, so the same before and after comparison serves
    // a Gold or a Gem list.
    auto paid = [&] {
        return entry.typeReward == TypeReward::Gem ? CoinManager::Instance()->Gem() : CoinManager::Instance()->coin();
    };
    const int before = paid();
    l.watch = false;
    l.Step(2)->btnVideo->Click();
    l.g.s.h.Step(2);
    EXPECT_EQ(VideoRewardManager::CountVideo(), 2);
    EXPECT_EQ(paid(), before);
    EXPECT_TRUE(Ladder::Free(l.Step(2))) << "the button comes back when a video is ready";
    l.watch = true;
    l.Step(2)->btnVideo->Click();
    l.g.s.h.Step(2);
    EXPECT_EQ(VideoRewardManager::CountVideo(), 3);
    EXPECT_TRUE(l.Step(2)->rectDone->activeSelf());
    EXPECT_FALSE(l.Step(2)->rectLock->activeSelf());
    EXPECT_TRUE(Ladder::Free(l.Step(3))) << "the next step's poll starts";
    // Stops before std::stoi, which needs an amount in the entry's data.
    ASSERT_TRUE(entry.typeReward == TypeReward::Gold || entry.typeReward == TypeReward::Gem) << "day list step 2";
    EXPECT_EQ(paid(), before + std::stoi(entry._data));
    // The failed try left the count at 2, so both requests carry the same step number.
    EXPECT_EQ(l.placements, (std::vector<std::string>{"videoreward_2", "videoreward_2"}));
    // A late second answer for the paid step pays nothing more.
    l.Step(2)->CallbackVideo(true);
    EXPECT_EQ(VideoRewardManager::CountVideo(), 3);
}

TEST(VideoLadder, TrialStepGivesADayOfTheNextHeroNotOwned) {
    {
        // The inner scope ends this game before the second Ladder is built, because both would
        // install the same shared hooks.
        Ladder l(3);
        CharacterData::SetCharacterUnlock("C2");
        // A later menu visit of the day (the day's first visit ends the trials shown on the hero screen).
        engine::SceneManager::LoadScene("Menu");
        l.g.s.h.AdvanceSeconds(1);
        auto* m = l.Open();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->roll[3].typeReward, TypeReward::Hero);
        // With C2 owned, the next hero is number 3, so the step's data is "3" and the trial is
        // recorded under "C3".
        EXPECT_EQ(m->roll[3]._data, "3");
        l.Step(3)->btnVideo->Click();
        l.g.s.h.Step(2);
        EXPECT_TRUE(CharacterData::GetCharacterUnlockTry("C3"));
        EXPECT_FALSE(CharacterData::GetCharacterUnlock("C3")) << "a trial, not the hero";
        EXPECT_EQ(engine::FindObjectsOfType<UIGift>().size(), 1u) << "the trial gift popup";
        // The trial replaces the entry in the screen's own roll; written into the cached list, it
        // would outlive the screen.
        auto list = engine::Resources::Load<RollData>("Video/V" + std::to_string(m->lateIDData));
        ASSERT_TRUE(list);
        EXPECT_NE(list->rollsConfig[3].typeReward, TypeReward::Hero) << "the cached list is not changed";
    }
    // Every hero owned: no trial of an owned hero; the step pays the list's own reward.
    Ladder l(3);
    // Ownership is set before opening, so the screen finds no hero left to offer and keeps the
    // list's entry.
    for (int n = 2; n <= 11; ++n) CharacterData::SetCharacterUnlock("C" + std::to_string(n));
    auto* m = l.Open();
    ASSERT_TRUE(m);
    auto list = engine::Resources::Load<RollData>("Video/V" + std::to_string(m->lateIDData));
    ASSERT_TRUE(list);
    EXPECT_EQ(m->roll[3].typeReward, list->rollsConfig[3].typeReward);
    const int coins = CoinManager::Instance()->coin();
    l.Step(3)->btnVideo->Click();
    l.g.s.h.Step(2);
    EXPECT_FALSE(CharacterData::GetCharacterUnlockTry("C11"));
    EXPECT_EQ(CoinManager::Instance()->coin(), coins + std::stoi(list->rollsConfig[3]._data));
}

TEST(VideoLadder, TheLastStepEndsTheDayAndReopensAllDone) {
    // Five paid steps leave only index 5, the last of six.
    Ladder l(5);
    auto* m = l.Open();
    ASSERT_TRUE(m);
    l.Step(5)->btnVideo->Click();
    l.g.s.h.Step(2);
    EXPECT_EQ(VideoRewardManager::CountVideo(), 6);
    EXPECT_FALSE(Ladder::Free(l.Step(5)));
    for (auto* popup : engine::FindObjectsOfType<UIFreeExchange>()) popup->btnNo->Click();
    l.g.Click(shelltest::ShellGame::Find("BtnExit"));
    l.g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(VideoRewardManager::Instance());
    // The earlier pointer belonged to the closed screen, so it is fetched anew. At count 6 there
    // is no current step to release.
    m = l.Open();
    ASSERT_TRUE(m);
    for (int j = 0; j < 6; ++j) {
        EXPECT_TRUE(l.Step(j)->rectDone->activeSelf()) << j;
        EXPECT_FALSE(l.Step(j)->rectLock->activeSelf()) << j;
        EXPECT_FALSE(Ladder::Free(l.Step(j))) << j;
    }
    // The day rollover starts the ladder over.
    VideoRewardData::ResetVideo();
    EXPECT_EQ(VideoRewardManager::CountVideo(), 0);
}

TEST(VideoLadder, ReadsWellAtCommonWindowSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        // Two paid steps put done, current and waiting steps into one picture.
        Ladder l(2, w, h);
        ASSERT_TRUE(l.Open());
        l.g.s.Snapshot("video_ladder_" + std::to_string(w));
    }
}
