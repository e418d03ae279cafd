// The seven-day login reward on the menu: the week and day of a day count, the screen opening once a day, the
// claim taken once (also when pressed again during the close), doubling for a video (nothing for a video not
// watched), Gem days paying gems, custom bundles, and the screen at the common window sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RewardWidgets.h"
#include "game/screens/login/DailyReward.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/scenes/TimeManager.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/core/BadLogic.h"
#include "support/DayKit.h"
#include "support/LayoutCheck.h"
#include "support/ShellGame.h"

using namespace game;

namespace {
struct Login {
    shelltest::ShellGame g;
    bool ready = true, watch = true;
    std::vector<std::string> placements;
    /// The menu opens on day count `dayCount` (day 1 a first start; later ones as the same calendar day).
    explicit Login(int dayCount, int width = 1280, int height = 720) : g(width, height) {
        TutorialData::SetbCompleteFight(true);  // the menu fight tutorial is behind the player
        // Day 1 keeps the fresh profile as it is. For later days the count must be stored together
        // with the last day, or the menu could move the count on while it loads.
        if (dayCount > 1) {
            GameData::SetDayCount(dayCount);
            testkit::RecordLastDay(0);
        }
        engine::PlayerPrefs::SetInt("VipRewardedDay" + std::to_string(dayCount), 1);
        // Both hooks are set before the launch, so the screen already finds its video when it
        // opens. They read the fields at each call, which lets a test change the outcome between
        // two clicks.
        RewardedVideo::CheckVideoReward = [this] { return ready; };
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            // The answer arrives inside the click itself, so a test can check a doubled reward
            // without stepping a frame.
            cb(watch);
        };
        g.LaunchToMenu(true, false);
        g.s.h.AdvanceSeconds(1);
    }
    // The hooks would outlive this object and keep a dangling pointer to it. This body runs before
    // the members are destroyed, so they are gone before the game shuts down.
    ~Login() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
    }
    // Looked up afresh on each call: null once the screen has closed, and a different object after
    // the menu scene is loaded again.
    DailyManager* Screen() { return engine::FindObjectOfType<DailyManager>(); }
    int Coins() { return CoinManager::Instance()->coin(); }
    void Close() { g.s.h.AdvanceSeconds(1); }
};
}  // namespace

TEST(LoginReward, WeekAndDayOfTheDayCount) {
    // Weeks count from 0 and days from 1. Count 40 gives week (40 - 1) / 7 = 5 and day 39 % 7 + 1
    // = 5. The fourth table serves every later week listed here, and a count of 0 reads as day 1.
    struct Case {
        int n, week, day;
        const char* table;
    } cases[] = {{1, 0, 1, "DailyReward/W1"},  {7, 0, 7, "DailyReward/W1"},  {8, 1, 1, "DailyReward/W2"},
                 {14, 1, 7, "DailyReward/W2"}, {15, 2, 1, "DailyReward/W3"}, {22, 3, 1, "DailyReward/W4"},
                 {29, 4, 1, "DailyReward/W4"}, {40, 5, 5, "DailyReward/W4"}, {0, 0, 1, "DailyReward/W1"}};
    for (auto& c : cases) {
        auto w = DailyWeek::Of(c.n);
        EXPECT_EQ(w.week, c.week) << c.n;
        EXPECT_EQ(w.dayReal, c.day) << c.n;
        EXPECT_EQ(w.table, c.table) << c.n;
    }
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(DailyWeek::Of(n).dayReal, (n - 1) % 7 + 1) << n;
}

TEST(LoginReward, WaitsForTheMenuFightTutorial) {
    // Uses the bare game because the Login constructor marks this tutorial as complete.
    shelltest::ShellGame g;
    g.LaunchToMenu(false, false);
    g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(engine::FindObjectOfType<DailyManager>()) << "the menu fight tutorial is not done yet";
}

TEST(LoginReward, OpensOnceADayAndIsTakenOnce) {
    Login l(1);
    auto* screen = l.Screen();
    ASSERT_TRUE(screen) << "the menu opens the login reward on a new day";
    EXPECT_EQ(screen->btnsReward[0]->textTitle->text, "DAY 1");
    EXPECT_TRUE(screen->btnsReward[0]->rectFocus->activeSelf());
    EXPECT_FALSE(screen->btnsReward[1]->rectFocus->activeSelf());
    EXPECT_FALSE(Manager::IsWaiting());
    const int coins = l.Coins();
    screen->btnClaim->Click();
    screen->btnsReward[0]->ClickReward();  // a second press during the close
    l.Close();
    EXPECT_FALSE(l.Screen()) << "taking the reward closes the screen";
    EXPECT_FALSE(Manager::IsWaiting());
    // A second grant from the extra press would show up here as a second popup.
    auto popups = engine::FindObjectsOfType<UIFreeExchange>();
    ASSERT_EQ(popups.size(), 1u) << "one grant: the free exchange of day 1's 300 coins";
    // The exchange is declined, so the balance rises by the plain 300 coins.
    popups[0]->btnNo->Click();
    EXPECT_EQ(l.Coins(), coins + 300);
    // Reward keys count days from 1, while the cells in btnsReward count from 0.
    EXPECT_TRUE(GameData::GetDayRewarded("day1"));
    // The menu again on the same day: nothing opens.
    engine::SceneManager::LoadScene("Menu");
    l.g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(l.Screen());
    // The next day it opens on day 2.
    testkit::RecordLastDay(1);
    engine::SceneManager::LoadScene("Menu");
    l.g.s.h.AdvanceSeconds(1);
    ASSERT_TRUE(l.Screen());
    EXPECT_EQ(l.Screen()->dayReal, 2);
    EXPECT_TRUE(l.Screen()->btnsReward[0]->rectLock->activeSelf()) << "past days show the taken look";
}

TEST(LoginReward, DoubledForAVideoAndNothingForOneNotWatched) {
    Login l(1);
    auto* screen = l.Screen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->btnX2->btn->interactable);
    const int coins = l.Coins();
    l.watch = false;
    screen->btnX2->Click();
    l.g.s.h.Step(2);
    EXPECT_EQ(l.Coins(), coins);
    EXPECT_FALSE(GameData::GetDayRewarded("day1"));
    EXPECT_TRUE(screen->btnClaim->btn->interactable) << "the single claim comes back";
    EXPECT_TRUE(screen->btnX2->btn->interactable) << "and doubling once a video is ready";
    l.watch = true;
    screen->btnX2->Click();
    // Both presses fall in the same frame, before the close can run. Day 1's 300 coins doubled
    // make 600, so any further payment would break the sum.
    screen->btnClaim->Click();  // pressed again before the close
    EXPECT_EQ(l.Coins(), coins + 600) << "doubled at once, granted once";
    l.Close();
    // Unlike the single claim, the doubled reward goes straight to the wallet without an exchange
    // popup.
    EXPECT_TRUE(engine::FindObjectsOfType<UIFreeExchange>().empty());
    // The placement is "daily_x2" followed by the day of the week, here 1. The unwatched and the
    // watched video each ask once.
    EXPECT_EQ(l.placements, (std::vector<std::string>{"daily_x21", "daily_x21"}));
}

TEST(LoginReward, GemDaysPayGems) {
    for (bool doubled : {false, true}) {
        // Each turn needs its own game, since a day already claimed would not open the screen
        // again.
        Login l(5);  // week 1, day 5: 5 gems
        auto* screen = l.Screen();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->Today().typeReward, TypeReward::Gem);
        const int gems = CoinManager::Instance()->Gem();
        if (doubled) {
            ASSERT_TRUE(screen->btnX2->btn->interactable) << "Gem days offer the doubling video";
            screen->btnX2->Click();
        } else {
            screen->btnClaim->Click();
            l.Close();
            auto popups = engine::FindObjectsOfType<UIFreeExchange>();
            ASSERT_EQ(popups.size(), 1u);
            popups[0]->btnNo->Click();
        }
        EXPECT_EQ(CoinManager::Instance()->Gem(), gems + (doubled ? 10 : 5));
        EXPECT_EQ(GameData::TotalGem(), 0) << "reward gems do not count toward VIP";
    }
}

TEST(LoginReward, CustomBundleGrantsItsEntriesAndTheNextHero) {
    Login l(7);
    auto* screen = l.Screen();
    ASSERT_TRUE(screen);
    auto* cell = screen->btnsReward[6].get();
    EXPECT_EQ(cell->GetComponent<HeroShow>()->textValue->text, "+500Gold+2Health");
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(screen->btnsReward[size_t(i)]->rectLock->activeSelf()) << "day " << i + 1;
    EXPECT_FALSE(screen->btnX2->btn->interactable) << "a bundle is not doubled";
    const int coins = l.Coins(), health = GameData::GetItemCount(ItemType::Health);
    screen->btnClaim->Click();
    // The bundle's coins and health arrive within the click, whereas the hero comes through a gift
    // popup after the close.
    EXPECT_EQ(l.Coins(), coins + 500);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), health + 2);
    l.Close();
    auto gifts = engine::FindObjectsOfType<UIGift>();
    ASSERT_EQ(gifts.size(), 1u);
    gifts[0]->btnOK->Click();
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C2"));
}

TEST(LoginReward, EachWeekDayAsksItsOwnPlacement) {
    {
        Login l(14);
        ASSERT_TRUE(l.Screen());
        EXPECT_EQ(l.Screen()->dayReal, 7);
        l.g.s.h.Step(2);
        EXPECT_FALSE(l.Screen()->btnX2->btn->interactable) << "a bundle day is never doubled";
    }
    // The block above has ended the first Login, so its destructor cannot clear the hooks
    // installed here.
    Login gold(13);  // week 2, day 6
    ASSERT_TRUE(gold.Screen());
    gold.Screen()->btnX2->Click();
    // The week plays no part in the name: count 13 is day 12 % 7 + 1 = 6.
    EXPECT_EQ(gold.placements, std::vector<std::string>{"daily_x26"});
}

TEST(LoginReward, ReadsWellAtCommonWindowSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        Login l(7, w, h);
        ASSERT_TRUE(l.Screen());
        l.g.s.Snapshot("login_reward_" + std::to_string(w));
    }
}

TEST(LoginReward, TodaysRaysTurnInGameTimeAndTheClaimBreathesClearOfItsNeighbour) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        Login l(3, w, h);
        ASSERT_TRUE(l.Screen());
        // Only today's cell shows its rays.
        int shown = 0;
        engine::GameObject* rays = nullptr;
        for (auto& cell : l.Screen()->btnsReward)
            if (auto* r = cell->transform()->Find("Focus/Rays"); r && r->gameObject()->activeInHierarchy()) {
                ++shown;
                rays = r->gameObject();
            }
        ASSERT_EQ(shown, 1);
        EXPECT_TRUE(l.Screen()->btnsReward[2]->rectFocus->activeInHierarchy());
        const float a0 = rays->transform()->LocalRotation();
        l.g.s.h.AdvanceSeconds(0.5);
        // The remainder folds the difference into -180 to 180, so a turn past 360 still reads
        // correctly: from 350 to 10 is -340, which becomes 20.
        EXPECT_NEAR(std::remainder(rays->transform()->LocalRotation() - a0, 360.f), DailyManager::kRaysSpeed * 0.5f, 1.5f);
        // Paused, the rays stand still and the button keeps breathing.
        BadLogic::PAUSE();
        // Read after the pause, so the later comparison can demand that the angle has not moved.
        const float a1 = rays->transform()->LocalRotation();
        auto* claim = l.Screen()->btnClaim->transform();
        // Both start outside the button's range, so the first frame replaces them.
        float lo = 9, hi = 0;
        // The frames must span a full breath, or the smallest and largest scale below would not be
        // reached.
        for (int f = 0; f < 100; ++f) {
            l.g.s.h.Step();
            lo = std::min(lo, claim->LocalScale().x);
            hi = std::max(hi, claim->LocalScale().x);
            // At every size of a breath nothing on the popup covers or cuts anything.
            if (f % 12 == 0) {
                std::string problems;
                // Joined into one text so that a failure lists all the problems of that frame.
                for (auto& p : testkit::LayoutProblems({float(w), float(h)})) problems += p + "\n";
                EXPECT_EQ(problems, "") << "frame " << f;
            }
        }
        EXPECT_FLOAT_EQ(rays->transform()->LocalRotation(), a1);
        EXPECT_NEAR(lo, 1, 0.01f);
        EXPECT_NEAR(hi, 1 + DailyManager::kClaimBreath, 0.01f);
        // The Login destructor does not lift the pause, so it is lifted here before the next
        // window size launches.
        BadLogic::UNPAUSE();
    }
}
