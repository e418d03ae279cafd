// The reward popups as the reward features open them: the gift popup grants on OK (not before its opening has
// ended), the trial kind grants nothing, the free exchange grants once or twice with the caller told first,
// a video not watched grants nothing, and each popup keeps its own caller.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RewardTemplates.h"
#include "game/economy/RewardWidgets.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
// Drives the reward popups through the GiftManager calls that open them and checks the wallet,
// items and heroes after each press. Rewards registers the popup templates, makes the manager and
// replaces the video service with callbacks steered by ready and watch. A test opens a popup with
// a reward and a callback, advances time past the opening, presses a button, then looks at
// balances, at what the callback heard and at whether the popup has gone. Presses made before the
// opening has ended do not count as ready, so the time steps matter.
struct Rewards {
    uikit::Screen s;
    GiftManager* gifts = nullptr;
    bool ready = true, watch = true;
    std::vector<std::string> placements;
    Rewards() {
        RewardTemplates::Register();
        Manager::Instance();
        auto* go = engine::GameObject::Create("Rewards");
        // Parented before the GiftManager joins the same object, so the hierarchy is complete when
        // the manager first wakes.
        engine::GameObject::Create("Popups")->transform()->SetParent(go->transform(), false);
        gifts = go->AddComponent<GiftManager>();
        RewardedVideo::CheckVideoReward = [this] { return ready; };
        // Reports the outcome before returning, so a click on the video button has had its full
        // effect by the next line.
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            cb(watch);
        };
    }
    // The callbacks are static and hold this, so they must not outlive the fixture.
    ~Rewards() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
    }
    template <class T>
    std::vector<T*> Open() {
        return engine::FindObjectsOfType<T>(true);
    }
    static bool Blocked(UIButton* b) { return !b->btn->interactable; }
    int Coins() { return CoinManager::Instance()->coin(); }
};
}  // namespace

TEST(RewardPopups, GiftGrantsOnOkAfterItsOpeningAndEachCallerHearsOnce) {
    Rewards r;
    std::vector<std::string> heard;
    const int shields = GameData::GetItemCount(ItemType::Shield);
    // Told false, the callback would store "first-false", so the comparison of heard also proves
    // that true was passed.
    r.gifts->ShowGift({TypeReward::Gold, "500"}, [&](bool b) { heard.push_back(b ? "first" : "first-false"); });
    r.gifts->ShowGift({TypeReward::Shield, "2"}, [&](bool b) { heard.push_back(b ? "second" : "second-false"); });
    r.s.h.Step();
    auto gifts = r.Open<UIGift>();
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0]->transform()->Parent(), r.gifts->PopupRoot());
    // Picks the popups by their amount text, so the test does not depend on the order in which the
    // search returns them.
    auto* gold = gifts[0]->_ob == "500" ? gifts[0] : gifts[1];
    auto* shield = gold == gifts[0] ? gifts[1] : gifts[0];
    EXPECT_TRUE(Rewards::Blocked(gold->btnOK.get())) << "OK waits for the opening";
    auto widgets = engine::FindObjectsOfType<RollGold>(true);
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_TRUE(widgets[0]->textCoin->text == "+500" || widgets[1]->textCoin->text == "+500");
    r.s.h.AdvanceSeconds(0.4);
    ASSERT_FALSE(Rewards::Blocked(gold->btnOK.get()));
    r.s.Snapshot("gift_popup");
    EXPECT_EQ(r.Coins(), 0) << "nothing is granted before OK";

    // Pressed in the reverse order of opening: if the popups shared one callback slot, heard would
    // not read second, first.
    shield->btnOK->Click();
    gold->btnOK->Click();
    gold->btnOK->Click();  // a second press grants nothing more
    EXPECT_EQ(r.Coins(), 500);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), shields + 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"})) << "each popup tells its own caller, once";
    r.s.h.AdvanceSeconds(0.5);
    EXPECT_TRUE(r.Open<UIGift>().empty()) << "closed popups destroy themselves";
}

// The caller is still told once and the hero widget is shown, yet C4 stays locked.
TEST(RewardPopups, TrialGiftGrantsNothing) {
    Rewards r;
    int heard = 0;
    r.gifts->ShowGiftTry({TypeReward::Hero, "4"}, [&](bool) { ++heard; });
    r.s.h.AdvanceSeconds(0.4);
    auto gifts = r.Open<UIGift>();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_TRUE(gifts[0]->bTry);
    EXPECT_EQ(engine::FindObjectsOfType<RollSkin>(true).size(), 1u);
    gifts[0]->btnOK->Click();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(CharacterData::GetCharacterUnlock("C4"));
}

// The rows are: plain taking gives 250, a watched video gives 500, and an abandoned video followed
// by No falls back to 250.
TEST(RewardPopups, FreeExchangeSingleOrDoubledWithTheCallerToldFirst) {
    struct Case {
        bool video;
        bool watched;
        int coins;
    } cases[] = {{false, false, 250}, {true, true, 500}, {true, false, 250}};
    for (auto& c : cases) {
        Rewards r;
        r.watch = c.watched;
        // -1 means not told yet. The callback stores the balance it sees, so 0 at the end shows
        // that it ran before the coins were added.
        int coinsWhenTold = -1;
        r.gifts->FreeExchange({TypeReward::Gold, "250"}, [&](bool b) {
            EXPECT_TRUE(b);
            coinsWhenTold = r.Coins();
        });
        r.s.h.AdvanceSeconds(0.4);
        auto popups = r.Open<UIFreeExchange>();
        ASSERT_EQ(popups.size(), 1u);
        auto* p = popups[0];
        std::vector<std::string> amounts;
        for (auto* w : engine::FindObjectsOfType<RollGold>(true)) amounts.push_back(w->textCoin->text);
        // The popup shows the single and the doubled amount together; sorting removes the
        // dependence on search order.
        std::sort(amounts.begin(), amounts.end());
        EXPECT_EQ(amounts, (std::vector<std::string>{"+250", "+500"}));
        if (c.video) {
            p->btnYes->Click();
            // The placement is a fixed prefix plus the name of the reward type, compared exactly
            // as spelled here.
            EXPECT_EQ(r.placements, (std::vector<std::string>{"freeexhange_Gold"}));
            if (!c.watched) {
                EXPECT_EQ(r.Coins(), 0) << "a video not watched grants nothing";
                EXPECT_EQ(coinsWhenTold, -1);
                // No is free again at once, so the single amount can still be taken, while Yes
                // stays blocked until a ready video is noticed in a later frame.
                EXPECT_FALSE(Rewards::Blocked(p->btnNo.get()));
                EXPECT_TRUE(Rewards::Blocked(p->btnYes.get()));
                r.s.h.Step(2);
                EXPECT_FALSE(Rewards::Blocked(p->btnYes.get())) << "released again once a video is ready";
                p->btnNo->Click();
            }
        } else {
            p->btnNo->Click();
        }
        // Another grant here would show in the total: the watched row would reach 750 instead of
        // 500.
        p->btnNo->Click();  // taken already: nothing more
        EXPECT_EQ(r.Coins(), c.coins);
        EXPECT_EQ(coinsWhenTold, 0) << "the caller hears before the grant";
        r.s.h.AdvanceSeconds(0.5);
        EXPECT_TRUE(r.Open<UIFreeExchange>().empty());
    }
}

// Twice 2000000000 does not fit an int, so the result stops at 2147483647. Text that is not a
// number comes back unchanged.
TEST(RewardPopups, DoubledAmountTexts) {
    EXPECT_EQ(UIFreeExchange::Doubled("250"), "500");
    EXPECT_EQ(UIFreeExchange::Doubled("0"), "0");
    EXPECT_EQ(UIFreeExchange::Doubled("2000000000"), "2147483647");
    EXPECT_EQ(UIFreeExchange::Doubled("abc"), "abc");
}
