// The animated wallet counter: it rolls in plain digits and ends on the exact grouped total within a quarter
// of a second of real time, whatever the time scale; it lets go of the wallet with its screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UpdateCoin.h"
#include "game/shell/core/TaskUtil.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
// Builds wallet counters under a test screen and compares the text they show with frames and
// seconds stepped by hand. MakeCounter wires the type and the text right after adding the
// component, before a frame runs. The tests then change a total through CoinManager and read
// textCoin while the roll runs and after it ends. The last test checks the digit grouping alone,
// with no screen.
UpdateCoin* MakeCounter(engine::Transform* parent, TypePurchase type) {
    auto* rect = engine::UIBuilder::CreateRect("Counter", parent);
    engine::UIBuilder::CreateImage("Icon", rect->transform());
    auto* counter = rect->gameObject()->AddComponent<UpdateCoin>();
    counter->Type = type;
    counter->textCoin = engine::UIBuilder::CreateText("Text", rect->transform(), "");
    return counter;
}
}  // namespace

TEST(UpdateCoin, RollEndsOnTheExactTotalWithinAQuarterSecondAtAnyTimeScale) {
    for (float scale : {0.f, 1.f, 3.f}) {
        uikit::Screen s;
        TaskUtil::SetInt("COIN", 1000);
        auto* counter = MakeCounter(s.root(), TypePurchase::Coin);
        s.h.Step(2);
        EXPECT_EQ(counter->textCoin->text.find(','), std::string::npos) << "the first counter rolls up from 0";
        s.h.AdvanceSeconds(0.3);
        EXPECT_EQ(counter->textCoin->text, "1,000");
        // Set only once the first roll has ended; scale 0 shows that the roll does not wait for
        // game time.
        engine::Time::timeScale = scale;
        CoinManager::Instance()->PurchaseCoin(600);
        std::vector<std::string> shown;
        // Fifteen frames of 1/60 s make the quarter second, so the last text kept must be 1000 +
        // 600.
        for (int frame = 0; frame < 15; ++frame) {
            s.h.Step();
            shown.push_back(counter->textCoin->text);
        }
        // The scale is global; it is reset before the ASSERT below, which could leave the test
        // early.
        engine::Time::timeScale = 1;
        EXPECT_EQ(shown.back(), "1,600") << "scale " << scale;
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.front().find(','), std::string::npos) << "rolls in plain digits: " << shown.front();
        // stoi stops at a comma and would read "1,200" as 1, hence the plain-digit check first.
        int first = std::stoi(shown.front());
        EXPECT_GT(first, 1000);
        EXPECT_LT(first, 1600);
        EXPECT_TRUE(counter->updateCoin);
    }
}

TEST(UpdateCoin, SpendsRollDownAndTheGemCounterFollowsGems) {
    uikit::Screen s;
    TaskUtil::SetInt("COIN", 5000);
    auto* coins = MakeCounter(s.root(), TypePurchase::Coin);
    auto* gems = MakeCounter(s.root(), TypePurchase::Gem);
    s.h.AdvanceSeconds(0.3);
    EXPECT_EQ(coins->textCoin->text, "5,000");
    // The next screen's counter starts where this one ended.
    auto* next = MakeCounter(s.root(), TypePurchase::Coin);
    s.h.Step();
    EXPECT_EQ(next->textCoin->text, "5,000");
    CoinManager::Instance()->PurchaseCoin(-5000);
    CoinManager::Instance()->PurchaseGem(1234567, false);
    s.h.Step(2);
    // Two frames in, the roll is still under way, so anything from 0 to 4999 is accepted.
    int mid = std::stoi(coins->textCoin->text);
    EXPECT_LT(mid, 5000);
    EXPECT_GE(mid, 0);
    s.h.AdvanceSeconds(0.3);
    EXPECT_EQ(coins->textCoin->text, "0") << "spent to exactly 0";
    EXPECT_EQ(gems->textCoin->text, "1,234,567");
}

TEST(UpdateCoin, ConvertGroupsInEnglish) {
    EXPECT_EQ(CoinManager::Convert(0), "0");
    EXPECT_EQ(CoinManager::Convert(999), "999");
    EXPECT_EQ(CoinManager::Convert(1500), "1,500");
    EXPECT_EQ(CoinManager::Convert(1234567), "1,234,567");
    EXPECT_EQ(CoinManager::Convert(-1500), "-1,500");
}
