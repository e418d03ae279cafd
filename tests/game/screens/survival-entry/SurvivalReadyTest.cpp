// The survival entry over the menu: the SURVIVAL button opens it once the third campaign level is won (the lock
// notice before), tickets go bought -> ordinary -> VIP and only when a
// run starts, the skip offer from best turn 10, and the ticket shop down to the last gem.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/screens/menu/MenuUI.h"
#include "game/fight/levels/LevelData.h"
#include "game/screens/survival-entry/SurvivalReady.h"
#include "game/screens/survival-entry/UISurvivalLock.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/UIButton.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;

namespace {
// Takes the player's path from the menu into the survival entry and checks what each choice there
// costs. Open() presses the real menu button; the tests then call the entry's and popups' click
// handlers and read the outcome from SurvivalData, the wallet and the popup texts. A started run
// is recognised by its log line. Tests that set tickets load the menu and step once beforehand,
// because the first start's daily reset writes ticket counts of its own and would replace theirs.
class SurvivalEntry : public ::testing::Test {
protected:
    testkit::GameHarness h;
    testkit::LogCapture log;
    SurvivalEntry() {
        SetupGame(h.world());
        LevelData::SetLevelPlay(SurvivalLock::kOpensAfterLevel + 1);  // survival is open
    }
    // bSkip is static and outlives the fixture, so a test that accepts the skip would otherwise
    // leave it set for the next one.
    ~SurvivalEntry() override { SurvivalData::bSkip = false; }

    /// The menu, then its SURVIVAL button.
    SurvivalReady* Open() {
        // Starting from a menu load lets a test call Open() again from inside a run.
        engine::SceneManager::LoadScene(Name(SceneName::Menu));
        h.AdvanceSeconds(0.5);
        auto* menu = engine::FindObjectOfType<MenuUI>();
        EXPECT_TRUE(menu && menu->btnSurvial);
        // ASSERT_* cannot be used in a function that returns a value, so the failure is recorded
        // above and this return prevents the null dereference.
        if (!menu || !menu->btnSurvial) return nullptr;
        menu->btnSurvial->Click();
        h.AdvanceSeconds(0.5);
        // Null when the button did not lead to the entry; the lock test relies on that.
        return engine::FindObjectOfType<SurvivalReady>();
    }
    // SetDailyPlays takes the VIP count first, the reverse of the order used here.
    void Tickets(int bought, int ordinary, int vip) {
        SurvivalData::SetCountStatic(bought);
        SurvivalData::SetDailyPlays(vip, ordinary);
    }
    // Matches both the ordinary start and the start at the best turn, and stays true once a run
    // has started, so it can only prove "not yet" before the first start.
    bool SurvivalLoading() const { return log.Has("survival run starts"); }
};
}  // namespace

TEST_F(SurvivalEntry, TicketsGoBoughtThenOrdinaryThenVipAndOnlyWhenTheRunStarts) {
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step();
    Tickets(1, 2, 1);
    auto* ready = Open();
    ASSERT_TRUE(ready);
    // The main counter adds bought and ordinary tickets, 1 + 2; VIP tickets are shown apart.
    EXPECT_EQ(ready->textCount->text, "3");
    EXPECT_EQ(ready->textCountVip->text, "+1");
    // One below the turn that brings up the skip offer, so Start goes straight into the run.
    SurvivalData::SetTurnHigh(9);
    SurvivalData::SetCoinLateTurn(300);
    ready->ClickStart();
    EXPECT_TRUE(log.Has("survival run starts (0 bought, 2 ordinary, 1 VIP tickets left)"));
    EXPECT_EQ(SurvivalData::CountStatic(), 0);
    EXPECT_EQ(SurvivalData::CoinLateTurn(), 0);
    EXPECT_FALSE(SurvivalData::bSkip);
    h.AdvanceSeconds(1);  // into the run, and back to the entry for the next one
    // Each set of remaining tickets occurs once in the log, so a line from an earlier start cannot
    // satisfy a later check.
    for (const char* line : {"(0 bought, 1 ordinary, 1 VIP", "(0 bought, 0 ordinary, 1 VIP", "(0 bought, 0 ordinary, 0 VIP"}) {
        ready = Open();
        ASSERT_TRUE(ready);
        ready->ClickStart();
        EXPECT_TRUE(log.Has(line)) << line;
        h.AdvanceSeconds(1);
    }
    // None left: Start opens the ticket shop and nothing loads.
    ready = Open();
    ASSERT_TRUE(ready);
    // Four runs are already logged, so only an unchanged count shows that this click started
    // nothing.
    const int starts = log.Count("survival run starts");
    ready->ClickStart();
    h.Step();
    EXPECT_EQ(log.Count("survival run starts"), starts);
    EXPECT_TRUE(ready->uiBuyTicket->gameObject()->activeInHierarchy());
}

TEST_F(SurvivalEntry, SkipOfferFromTurnTenClosingKeepsTheTicketOkPaysGems) {
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step();
    Tickets(0, 2, 0);
    SurvivalData::SetTurnHigh(10);
    SurvivalData::SetGemSkip(1200);
    SurvivalData::SetCoinLateTurn(500);
    auto* ready = Open();
    ASSERT_TRUE(ready);
    ready->ClickStart();
    auto* skip = ready->uiSkipFight.get();
    ASSERT_TRUE(skip && skip->Open());
    // The popup shows the saved best turn plus one: 10 becomes 11.
    EXPECT_EQ(skip->textHigh->text, "Hightest Turn:  11");
    EXPECT_EQ(skip->textGem->text, "Spend 1,200");
    // Closed: nothing spent.
    skip->HidePopup();
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(SurvivalData::CountPlay(), 2);
    EXPECT_FALSE(SurvivalLoading());
    // OK without the gems: the wallet's shortage, nothing spent or started.
    auto* wallet = CoinManager::Instance();
    // Tops the wallet up by the difference, landing on 1199 whatever it held: one gem short of the
    // price.
    wallet->PurchaseGem(1199 - wallet->Gem());
    ready->ClickStart();
    skip->ClickOK();
    h.AdvanceSeconds(0.5);
    EXPECT_FALSE(SurvivalLoading());
    EXPECT_EQ(wallet->Gem(), 1199);
    EXPECT_EQ(SurvivalData::CountPlay(), 2);
    // With exactly the price: spent to 0, the run starts at the best turn and keeps the earlier coins.
    wallet->PurchaseGem(1);
    // Start is not pressed again: after a refusal the same popup still takes OK.
    skip->ClickOK();
    h.AdvanceSeconds(0.1);
    EXPECT_EQ(wallet->Gem(), 0);
    // The gems go at once but the run waits 0.25 s: not started at 0.1 s, started by 0.4 s.
    EXPECT_FALSE(SurvivalLoading());  // 0.25 s later
    h.AdvanceSeconds(0.3);
    EXPECT_TRUE(log.Has("survival run starts at the best turn"));
    // Skipping costs a ticket on top of the gems, 2 down to 1.
    EXPECT_EQ(SurvivalData::CountPlay(), 1);
    EXPECT_EQ(SurvivalData::CoinLateTurn(), 500);
    EXPECT_TRUE(SurvivalData::bSkip);
}

TEST_F(SurvivalEntry, DecliningTheSkipStartsFromTheFirstTurnWithoutEarlierCoins) {
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step();
    Tickets(0, 1, 0);
    SurvivalData::SetTurnHigh(14);
    SurvivalData::SetCoinLateTurn(500);
    auto* ready = Open();
    ASSERT_TRUE(ready);
    ready->ClickStart();
    ASSERT_TRUE(ready->uiSkipFight->Open());
    ready->uiSkipFight->ClickNO();
    // Checked without advancing time: declining starts the run at once, unlike the delayed OK.
    EXPECT_TRUE(SurvivalLoading());
    // Coins from earlier turns are kept only when those turns are skipped; a run from the first
    // turn drops the 500 but still uses the ticket.
    EXPECT_EQ(SurvivalData::CoinLateTurn(), 0);
    EXPECT_FALSE(SurvivalData::bSkip);
    EXPECT_EQ(SurvivalData::CountPlay(), 0);
}

TEST_F(SurvivalEntry, TheTicketShopCountsAndBuysDownToTheLastGem) {
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step();
    // The very first start's daily reset, through the composition root: three ordinary tickets, no VIP ones.
    EXPECT_EQ(SurvivalData::CountPlay(), 3);
    EXPECT_EQ(SurvivalData::CountPlayVip(), 0);
    // Clears the reset's three tickets, so the counts below come from the shop alone.
    Tickets(0, 0, 0);
    auto* ready = Open();
    ASSERT_TRUE(ready);
    auto* shop = ready->uiBuyTicket.get();
    ready->ShowBuyTicket();
    h.Step();
    // The count is already at its lowest, 1, and must not drop to 0.
    shop->Preview();
    EXPECT_EQ(shop->count, 1);
    shop->Next();
    shop->Next();
    EXPECT_EQ(shop->textTicket->text, "3 x");
    // 50 gems a ticket, so three cost 150; the wallet is then set to 149 to miss that by one.
    EXPECT_EQ(shop->textPrice->text, "150");
    auto* wallet = CoinManager::Instance();
    wallet->PurchaseGem(149 - wallet->Gem());
    shop->ClickBuy();
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(SurvivalData::CountStatic(), 0);
    EXPECT_EQ(wallet->Gem(), 149);
    wallet->PurchaseGem(1);
    shop->ClickBuy();
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(SurvivalData::CountStatic(), 3);
    EXPECT_EQ(wallet->Gem(), 0);
    // The entry behind the popup refreshes its counter without being reopened.
    EXPECT_EQ(ready->textCount->text, "3");
    EXPECT_EQ(shop->count, 3);  // the popup stays with its count
    EXPECT_TRUE(shop->gameObject()->activeInHierarchy());
    // Back uncovers the menu.
    ready->ClickBack();
    h.AdvanceSeconds(0.5);
    EXPECT_FALSE(engine::FindObjectOfType<SurvivalReady>());
    EXPECT_TRUE(engine::FindObjectOfType<MenuUI>());
}

TEST_F(SurvivalEntry, LockedUntilTheThirdLevelIsWonThenTheButtonOpensTheEntry) {
    struct Case {
        const char* what;
        int levelPlay, starsOfLevel3;
        bool open;
    } cases[] = {
        // Stars never go down, so the cases only raise them.
        {"a new player", 1, 0, false},
        {"level 3 to play", 3, 0, false},
        {"past level 3 (a save without its stars)", 9, 0, true},
        {"level 3 won", 4, 1, true},
        {"replaying level 3 after winning it", 3, 1, true},
    };
    // Saved progress carries over from row to row. The last row depends on it: level 3 is again
    // the level to play, which alone would lock survival, and the star keeps it open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData::SetLevelPlay(c.levelPlay);
        // Zero means the row writes no stars at all.
        if (c.starsOfLevel3) LevelData::SetStarLevel("map1", MODE::Normal, 3, c.starsOfLevel3);
        const int notices = log.Count("menu: survival is locked");
        auto* ready = Open();
        auto* button = engine::FindObjectOfType<MenuUI>()->btnSurvial.get();
        // The Locked child exists only while survival is shut, so finding it must agree with the
        // row.
        EXPECT_EQ(button->transform()->Find("Locked") != nullptr, !c.open) << "the button looks locked while it is";
        EXPECT_FALSE(Manager::IsWaiting());
        if (c.open) {
            ASSERT_TRUE(ready);
            EXPECT_TRUE(engine::FindObjectsOfType<UISurvivalLock>().empty());
            ready->ClickBack();
            h.AdvanceSeconds(0.5);
            continue;
        }
        EXPECT_FALSE(ready);
        EXPECT_EQ(log.Count("menu: survival is locked"), notices + 1);
        auto locks = engine::FindObjectsOfType<UISurvivalLock>();
        // Must hold before locks[0] is read, and also catches a notice opened twice.
        ASSERT_EQ(locks.size(), 1u);
        EXPECT_EQ(locks[0]->textInfo->text, "Win campaign level 3 to open SURVIVAL.");
        EXPECT_TRUE(locks[0]->gameObject()->activeInHierarchy());
        locks[0]->btnExit->Click();
        h.AdvanceSeconds(1);
        EXPECT_TRUE(engine::FindObjectsOfType<UISurvivalLock>().empty()) << "closed, the notice is gone";
    }
}
