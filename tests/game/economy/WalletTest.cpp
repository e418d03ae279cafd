// The wallet: totals, shortfall texts, listeners, spend counters and the refused overspend.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/economy/CoinManager.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/UIToast.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
// Drives the wallet through checks, credits, spends and restarts, and compares the balance, the
// stored value, the spend counters and the posted events. Posts records the shortfall texts and
// counts the VIP updates; tests create it after the harness, so the world is up when it
// subscribes. The last two tests run two harnesses in turn on one data folder to see what outlives
// a run.
struct Posts {
    std::vector<std::string> notEnough;
    int vip = 0;
    // Declared last, so it is destroyed first, before the fields its callbacks write to.
    EventSubscriptions subs;
    Posts() {
        subs.Add(EventID::NotEnoughCoin, [this](const EventParam& p) { notEnough.push_back(p.Text()); });
        subs.Add(EventID::UpdateVip, [this](const EventParam&) { ++vip; });
    }
};
}  // namespace

TEST(Wallet, ShortfallTexts) {
    testkit::GameHarness h;
    Posts posts;
    auto* w = CoinManager::Instance();
    TaskUtil::SetInt("COIN", 1250);
    EXPECT_FALSE(w->CheckCoin(3000));
    EXPECT_TRUE(w->CheckCoin(1250));
    // A negative price is always covered and posts nothing.
    EXPECT_TRUE(w->CheckCoin(-5));
    EXPECT_FALSE(w->CheckGem(10));
    // The parts are the balance, the grouped shortfall with a plus, and the same shortfall in
    // plain digits: 3000 - 1250 = 1750.
    EXPECT_EQ(posts.notEnough, (std::vector<std::string>{"GOLD_1,250_+1,750_1750", "GEM_0_+10_10"}));
    EXPECT_EQ(w->coin(), 1250);  // a check never spends
}

TEST(Wallet, CreditsSpendsAndListeners) {
    testkit::GameHarness h;
    Posts posts;
    auto* w = CoinManager::Instance();
    std::vector<int> seen;
    int token = w->RegisterUpdate(TypePurchase::Coin, [&](const EventParam& p) { seen.push_back(p.Int()); });
    EXPECT_TRUE(w->PurchaseCoin(100));
    EXPECT_TRUE(w->PurchaseCoin(-30));
    // Listeners get the new total, not the change: 100, then 100 - 30 = 70.
    EXPECT_EQ(seen, (std::vector<int>{100, 70}));
    EXPECT_EQ(TaskUtil::GetInt("COIN"), 70);
    EXPECT_EQ(GameData::GoldSpend(), 30);
    ASSERT_NE(UIToast::Instance(), nullptr);
    auto& toasts = UIToast::Instance()->toasts;
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_TRUE(toasts[0].plus);
    EXPECT_FALSE(toasts[1].plus);
    // The sign lives in the plus flag; the text holds only the amount.
    EXPECT_EQ(toasts[1].text, "30");
    w->RemoveUpdate(TypePurchase::Coin, token);
    w->PurchaseCoin(0);
    EXPECT_EQ(seen.size(), 2u);

    EXPECT_TRUE(w->PurchaseGem(50, true));
    EXPECT_EQ(GameData::TotalGem(), 50);
    EXPECT_EQ(posts.vip, 1);
    // With false the gems are paid, but neither the counted total nor the VIP event moves.
    EXPECT_TRUE(w->PurchaseGem(50, false));
    EXPECT_EQ(GameData::TotalGem(), 50);
    // A spend leaves the counted total at 50 even with true; it only adds to GemSpend.
    EXPECT_TRUE(w->PurchaseGem(-50, true));
    EXPECT_EQ(GameData::GemSpend(), 50);
    EXPECT_EQ(GameData::TotalGem(), 50);
    EXPECT_EQ(posts.vip, 1);
}

TEST(Wallet, OverspendIsRefusedAndMintsNothing) {
    testkit::GameHarness h;
    auto* w = CoinManager::Instance();
    w->PurchaseCoin(100);
    EXPECT_FALSE(w->PurchaseCoin(-300));
    // The spend is refused whole, not cut down to the 100 at hand, and GoldSpend stays at 0.
    EXPECT_EQ(w->coin(), 100);
    EXPECT_EQ(TaskUtil::GetInt("COIN"), 100);
    EXPECT_EQ(GameData::GoldSpend(), 0);
    EXPECT_FALSE(w->PurchaseGem(-1));
    EXPECT_EQ(w->Gem(), 0);
}

TEST(Wallet, TotalsSurviveARestart) {
    testkit::TempDir profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    {
        // This harness ends with its block, so the one below must read the wallet back from the
        // folder; the TempDir outlives both.
        testkit::GameHarness h(cfg);
        CoinManager::Instance()->PurchaseCoin(5000);
    }
    testkit::GameHarness h(cfg);
    EXPECT_EQ(CoinManager::Instance()->coin(), 5000);
    EXPECT_TRUE(CoinManager::Instance()->CheckCoin(5000));
}

TEST(Wallet, WithoutAUsableStoreKeyTheWalletWorksForTheRunOnly) {
    testkit::TempDir profile;
    std::filesystem::create_directory(profile.path + "/store.key");  // the store key cannot be read: nothing is saved
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    {
        testkit::GameHarness h(cfg);
        auto* w = CoinManager::Instance();
        EXPECT_TRUE(w->PurchaseCoin(100));
        EXPECT_TRUE(w->PurchaseCoin(-30));  // the values live in memory for this run
        EXPECT_EQ(w->coin(), 70);
        // Overspending is refused here just as with a working store.
        EXPECT_FALSE(w->PurchaseGem(-1));
        EXPECT_EQ(GameData::GoldSpend(), 30);
    }
    testkit::GameHarness h(cfg);
    // The 70 was never written, so the next run on the same folder starts empty.
    EXPECT_EQ(CoinManager::Instance()->coin(), 0);
}
