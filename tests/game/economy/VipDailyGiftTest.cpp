// The daily VIP gift on the menu: once per day number from tier 2, paid when the day is marked (so leaving the
// menu before the popup has opened loses nothing), never counted toward the tier; tiers 0 and 1 get none.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardTemplates.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
// Opens the menu's VIP badge on a profile with a chosen gem total, then moves the day number and
// the clock and reads the wallet, the day mark and the popups. The constructor stores the total
// before it adds the VipContainer, which ranks from it. The container sits on its own parentless
// object, so a test can destroy a menu and call Open() again against the same profile, as a player
// coming back would.
struct Menu {
    uikit::Screen s;
    engine::GameObject* keeper = nullptr;
    explicit Menu(int totalGems) {
        RewardTemplates::Register();
        Manager::Instance();
        GameData::SetTotalGem(totalGems);
        keeper = engine::GameObject::Create("Keeper");
        keeper->AddComponent<VipContainer>();
    }
    // Links the badge and the manager by hand; callers step frames only after it returns, so both
    // are complete when they first run.
    UserVipManager* Open() {
        auto* go = engine::GameObject::Create("VipBadge");
        go->transform()->SetParent(s.root(), false);
        auto* badge = go->AddComponent<UIUserVip>();
        badge->imgPreview = engine::UIBuilder::CreateImage("Badge", go->transform());
        auto* m = go->AddComponent<UserVipManager>();
        m->uIUserVip = badge;
        m->rectHUD = s.root();
        return m;
    }
    static std::vector<UIVipReward*> Popups() { return engine::FindObjectsOfType<UIVipReward>(true); }
};
}  // namespace

TEST(VipDailyGift, OncePerDayFromTierTwoAndNeverCounted) {
    struct Case {
        int total, gems;
        // 2000 is exactly where tier 2 begins, and 45000 lies past the last threshold of 30000. A
        // gems value of 0 also marks the tiers that get no gift.
        const char* tier;
    } cases[] = {{0, 0, ""}, {500, 0, ""}, {2000, 10, "VIP 2"}, {45000, 50, "VIP 5"}};
    for (auto& c : cases) {
        // A new Menu for each case, so the wallet starts at 0 and no day mark carries over.
        Menu m(c.total);
        GameData::SetDayCount(12);
        auto* manager = m.Open();
        m.s.h.Step();
        EXPECT_TRUE(manager->uIUserVip->imgPreview->sprite);
        // With the frame above this makes about 0.22 s, just short of the quarter second.
        m.s.h.AdvanceSeconds(0.2);
        EXPECT_EQ(CoinManager::Instance()->Gem(), 0) << "nothing before a quarter second";
        m.s.h.AdvanceSeconds(0.6);
        EXPECT_EQ(CoinManager::Instance()->Gem(), c.gems) << c.total;
        EXPECT_EQ(GameData::TotalGem(), c.total) << "the gift never raises the tier";
        EXPECT_EQ(VipMemberData::VipRewarded(), c.gems > 0) << "tiers 0 and 1 leave the day unmarked";
        EXPECT_FALSE(Manager::IsWaiting());
        auto popups = Menu::Popups();
        // An ASSERT, because popups[0] is read below.
        ASSERT_EQ(popups.size(), c.gems > 0 ? 1u : 0u) << c.total;
        if (c.gems) {
            EXPECT_EQ(popups[0]->textVip->text, c.tier);
            EXPECT_EQ(popups[0]->textValue->text, "+" + std::to_string(c.gems));
            popups[0]->btnOK->Click();
            m.s.h.AdvanceSeconds(0.5);
            EXPECT_TRUE(Menu::Popups().empty());
        }
        // The menu again the same day: no second gift; the next day: one more.
        engine::Destroy(manager->gameObject());
        m.Open();
        m.s.h.AdvanceSeconds(0.6);
        EXPECT_EQ(CoinManager::Instance()->Gem(), c.gems);
        // The menu opened above is still there, so two menus see day 13.
        GameData::SetDayCount(13);
        m.Open();
        m.s.h.AdvanceSeconds(0.6);
        // For tier 2 that is 10 + 10 = 20: the new day pays one gift even with two menus open.
        EXPECT_EQ(CoinManager::Instance()->Gem(), 2 * c.gems);
    }
}

TEST(VipDailyGift, LeavingTheMenuBeforeThePopupOpensLosesNothing) {
    Menu m(7000);
    GameData::SetDayCount(3);
    auto* manager = m.Open();
    m.s.h.AdvanceSeconds(0.1);
    engine::Destroy(manager->gameObject());  // left before the gift was made: nothing paid, the day unmarked
    m.s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(Manager::IsWaiting()) << "the waiting overlay goes with the menu";
    EXPECT_EQ(CoinManager::Instance()->Gem(), 0);
    EXPECT_FALSE(VipMemberData::VipRewarded());

    manager = m.Open();
    // Just past the quarter second: the gift has been made, but its popup is still opening. 7000
    // gems is tier 3, which gets 20.
    m.s.h.AdvanceSeconds(0.27);
    ASSERT_EQ(Menu::Popups().size(), 1u);
    EXPECT_EQ(CoinManager::Instance()->Gem(), 20) << "paid when the day is marked, before the popup has opened";
    EXPECT_TRUE(VipMemberData::VipRewarded());
    engine::Destroy(m.s.canvas->gameObject());  // the menu goes while the popup opens
    m.s.h.AdvanceSeconds(0.5);
    // Still 20: closing early neither takes the gift back nor pays it again.
    EXPECT_EQ(CoinManager::Instance()->Gem(), 20);
}

TEST(VipDailyGift, ATierChangeRefreshesTheBadge) {
    Menu m(0);
    auto* manager = m.Open();
    m.s.h.Step();
    auto* badge = manager->uIUserVip.get();
    auto before = badge->imgPreview->sprite;
    // Ten short of tier 2; the credit below brings the total to 2000 and the tier from 0 to 2.
    GameData::SetTotalGem(1990);
    CoinManager::Instance()->PurchaseGem(10, true);  // a counted credit re-checks the tier
    EXPECT_EQ(GameData::UserVip(), 2);
    EXPECT_NE(badge->imgPreview->sprite, before);
}
