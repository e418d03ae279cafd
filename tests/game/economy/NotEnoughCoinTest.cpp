// The not-enough popup as the wallet's shortages open it: layouts, the top-up video offer and its payment,
// the shop button, and the popup going away once closed.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
/// A screen with the persistent manager, the popup template and a stand-in ads service.
struct Shop {
    // Being the first member, it is built before the others and destroyed last, after the
    // destructor body has unhooked the ads callbacks.
    uikit::Screen s;
    bool videoReady = true;
    bool watchToTheEnd = true;
    std::vector<std::string> placements;
    // The template has to be registered before a shortage is posted, since the popup is made from
    // it. Both callbacks capture this, so a Shop must stay where it was built.
    Shop() {
        UINotEnoughCoin::RegisterTemplate();
        Manager::Instance();
        RewardedVideo::CheckVideoReward = [this] { return videoReady; };
        // Answers within the same call, which is why the tests can check the payment on the line
        // after ClickVideo.
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            cb(watchToTheEnd);
        };
    }
    ~Shop() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
    }
    std::vector<UINotEnoughCoin*> Popups() { return engine::FindObjectsOfType<UINotEnoughCoin>(true); }
    // Steps once between the post and the search, then takes the last popup found as the new one,
    // or null if there is none. Popups still open from before would make that choice depend on the
    // search order.
    UINotEnoughCoin* Open(const std::string& text) {
        PostEvent(EventID::NotEnoughCoin, text);
        s.h.Step();
        auto all = Popups();
        return all.empty() ? nullptr : all.back();
    }
    static bool Blocked(UIButton* b) { return !b->btn->interactable; }
};
}  // namespace

// The text is split at underscores into currency, current balance, the shown need and the plain
// amount. A video is offered for gold only, up to a need of 1,000 and with fewer than three videos
// used: 900 after two videos passes, 1,001 after none does not, nor does 50 after three.
TEST(NotEnoughPopup, LayoutAndVideoOfferFollowTheShortageText) {
    Shop shop;
    struct Case {
        const char* text;
        int videosUsed;
        bool gem, offered;
        const char *cur, *need;
    } cases[] = {
        {"GEM_12_+38_38", 0, true, false, "12", "+38"},
        {"GOLD_0_+900_900", 2, false, true, "0", "+900"},
        {"GOLD_0_+1,000_1000", 0, false, true, "0", "+1,000"},
        {"GOLD_0_+1,001_1001", 0, false, false, "0", "+1,001"},
        {"GOLD_0_+1,500_1500", 0, false, false, "0", "+1,500"},
        {"GOLD_100_+50_50", 3, false, false, "100", "+50"},
        {"GOLD_7", 0, false, false, "7", ""},  // malformed: the popup still opens, without a video
    };
    for (auto& c : cases) {
        // Set for every row because all rows share one Shop, so the count of the row before would
        // still be saved.
        GameData::SetVideoNotEnoughCoin(c.videosUsed);
        auto* p = shop.Open(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->transform()->Parent(), Manager::Instance()->transform()) << "made under the persistent manager";
        EXPECT_EQ(p->rectGem->activeSelf(), c.gem) << c.text;
        EXPECT_EQ(p->rectCoin->activeSelf(), !c.gem) << c.text;
        EXPECT_EQ((c.gem ? p->textGemCur : p->textCoinCur)->text, c.cur) << c.text;
        EXPECT_EQ((c.gem ? p->textGemNeed : p->textCoinNeed)->text, c.need) << c.text;
        shop.s.h.Step();
        EXPECT_EQ(!Shop::Blocked(p->btnVideo.get()), c.offered) << c.text;
        p->ClickExit();
        // Gives the closing time to finish. The next row relies on it, as Open picks the last
        // popup it finds.
        shop.s.h.AdvanceSeconds(0.5);
        EXPECT_TRUE(shop.Popups().empty()) << "a closed popup destroys itself: " << c.text;
    }
}

// With 2500 coins and a price of 3200 the shortfall is 700. CheckCoin itself opens the popup when
// it refuses, and after the paid video the same check passes.
TEST(NotEnoughPopup, TheVideoPaysExactlyTheShortfallOnceWatched) {
    Shop shop;
    TaskUtil::SetInt("COIN", 2500);
    shop.videoReady = false;
    EXPECT_FALSE(CoinManager::Instance()->CheckCoin(3200));
    shop.s.h.Step();
    auto popups = shop.Popups();
    ASSERT_EQ(popups.size(), 1u);
    auto* p = popups[0];
    EXPECT_EQ(p->textVideo->text, "+700");
    shop.s.h.AdvanceSeconds(0.1);
    EXPECT_TRUE(Shop::Blocked(p->btnVideo.get())) << "no video ready yet";
    shop.videoReady = true;
    // The test sends no signal that a video has become ready; the button has to notice it within
    // these frames.
    shop.s.h.Step(2);
    ASSERT_FALSE(Shop::Blocked(p->btnVideo.get()));
    shop.s.h.AdvanceSeconds(0.15);
    shop.s.Snapshot("not_enough_popup");

    // Not watched to the end: nothing is paid and the offer waits again.
    shop.watchToTheEnd = false;
    p->ClickVideo();
    EXPECT_EQ(CoinManager::Instance()->coin(), 2500);
    EXPECT_FALSE(Shop::Blocked(p->btnExit.get()));
    shop.s.h.Step(2);
    EXPECT_FALSE(Shop::Blocked(p->btnVideo.get()));

    shop.watchToTheEnd = true;
    p->ClickVideo();
    // Two entries, because the video that was not watched to the end had been requested too.
    EXPECT_EQ(shop.placements, (std::vector<std::string>{"notenough_buymore", "notenough_buymore"}));
    EXPECT_EQ(CoinManager::Instance()->coin(), 3200);
    // Only the watched video is counted, so an abandoned one does not use up the limit.
    EXPECT_EQ(GameData::VideoNotEnoughCoin(), 1);
    EXPECT_TRUE(CoinManager::Instance()->CheckCoin(3200));
    shop.s.h.AdvanceSeconds(0.5);
    EXPECT_TRUE(shop.Popups().empty());
}

TEST(NotEnoughPopup, EveryShortageOpensItsOwnPopupAndYesOpensTheShop) {
    Shop shop;
    int shopOpened = 0;
    testkit::ScopedScene inApp("InApp", 3, [&] { ++shopOpened; });
    CoinManager::Instance()->CheckGem(10);
    CoinManager::Instance()->CheckGem(20);
    shop.s.h.Step();
    auto popups = shop.Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->textGemNeed->text, "+20");

    // A global flag, so it is set back below; left on, the second popup would close without
    // opening the shop as well.
    BadLogic::bInShop = true;  // the shop is open already: only the popup closes
    popups[0]->ClickYes();
    shop.s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(shopOpened, 0);
    BadLogic::bInShop = false;
    // Searched again because the first popup has destroyed itself, leaving a dead pointer in the
    // old list.
    popups = shop.Popups();
    ASSERT_EQ(popups.size(), 1u);
    popups[0]->ClickYes();
    shop.s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(shopOpened, 1) << "opened on top of the current scene";
    EXPECT_TRUE(shop.Popups().empty());
}

TEST(NotEnoughPopup, WithoutAnAdsServiceTheVideoStaysOff) {
    Shop shop;
    RewardedVideo::CheckVideoReward = nullptr;
    RewardedVideo::ShowVideoReward = nullptr;
    // 300 gold is an amount that gets an offer when a service is there, so the missing service is
    // what blocks the button.
    auto* p = shop.Open("GOLD_0_+300_300");
    ASSERT_TRUE(p);
    shop.s.h.AdvanceSeconds(0.2);
    EXPECT_TRUE(Shop::Blocked(p->btnVideo.get()));
    p->ClickVideo();  // nothing to show: the popup stays usable
    EXPECT_FALSE(Shop::Blocked(p->btnExit.get()));
    EXPECT_EQ(CoinManager::Instance()->coin(), 0);
}
