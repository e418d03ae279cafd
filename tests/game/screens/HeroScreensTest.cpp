// The hero screens on the real menu: the campaign check, buying a coin hero down to the last coin, the
// whole-hero upgrade that keeps paid stat levels, trials that run out, the video unlock, and the upgrade
// screen's gates and lock.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/VipMemberData.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/heroes/HeroRules.h"
#include "game/screens/heroes/HeroList.h"
#include "game/fighters/control/PlayerSpawn.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/UITryHero.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/heroes/SelectPopups.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/TimeManager.h"
#include "engine/store/PlayerPrefs.h"
#include "support/DayKit.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
SelectCharacterManager* Select() { return SelectCharacterManager::Instance(); }

// Opens the hero screen from the menu and presses next until the wanted hero is on display. The
// index counts from zero, so 1 means C2. The limit of 12 presses makes a hero that cannot be
// reached fail the check below instead of looping forever. A failed ASSERT here only leaves this
// helper, and the calling test runs on.
void OpenAndPageTo(ShellGame& g, int index) {
    g.Click(ShellGame::Find("BtnHeroes"));
    for (int k = 0; k < 12 && Select()->currentID != index; ++k) {
        g.Click(Select()->btnNext->gameObject());
        g.s.h.Step(30);
    }
    ASSERT_EQ(Select()->currentID, index);
}

// Turns the callback of CheckFight into a return value. This works only while CheckFight calls
// back before it returns, because the lambda writes to locals by reference. The heard flag tells a
// refusal apart from no answer at all. A refusal for a hero not owned also leaves the
// UISelectCharacter popup to be dealt with, which two tests below go on to use.
bool Answer(SelectCharacterManager* s) {
    bool heard = false, answer = false;
    s->CheckFight([&](bool ok) {
        heard = true;
        answer = ok;
    });
    EXPECT_TRUE(heard);
    return answer;
}
}  // namespace

TEST(HeroScreens, AFreshProfileOwnsC1OnceAndMayFight) {
    ShellGame g;
    g.LaunchToQuietMenu();
    ASSERT_TRUE(Select());
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C1"));
    // The profile starts without a hero, so this count shows that launching the menu granted C1.
    // The same count after the reload proves that the grant is not counted twice.
    EXPECT_EQ(GameData::CountHeroUnlock(), 1);
    EXPECT_TRUE(Answer(Select()));
    g.Click(ShellGame::Find("BtnHeroes"));
    g.s.h.Step(60);
    g.s.Snapshot("heroes_select");
    // A second menu visit writes nothing more.
    engine::SceneManager::LoadScene("Menu");
    g.s.h.Step(3);
    EXPECT_EQ(GameData::CountHeroUnlock(), 1);
}

TEST(HeroScreens, BuyingACoinHeroSpendsToExactlyZeroSelectsItAndTheCampaignPasses) {
    ShellGame g;
    g.LaunchToQuietMenu();
    auto* wallet = CoinManager::Instance();
    // Adds only the difference, so the wallet holds exactly 1500 whatever a fresh profile starts
    // with; a balance of 200 would get 1300 more. The zero expected after the purchase then also
    // pins the price of C2 at 1500.
    wallet->PurchaseCoin(1500 - wallet->coin());
    OpenAndPageTo(g, 1);
    EXPECT_FALSE(Answer(Select()));  // C2 is on display and not owned
    g.s.h.Step(30);
    ASSERT_TRUE(engine::FindObjectOfType<UISelectCharacter>());
    g.Click(engine::FindObjectOfType<UISelectCharacter>()->btnYes->gameObject());  // stays to unlock it
    // Gives the popup time to go away before the unlock button behind it is pressed.
    g.s.h.Step(40);
    g.Click(Select()->btnUnlock->gameObject());
    EXPECT_EQ(wallet->coin(), 0);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C2"));
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C2");
    EXPECT_TRUE(Answer(Select()));
    // The buy is paid once: a second press finds the hero owned.
    Select()->ClickUnlock();
    EXPECT_EQ(wallet->coin(), 0);
}

TEST(HeroScreens, BackFromTheNotOwnedPopupReturnsToTheSavedSelection) {
    ShellGame g;
    // The save is written before the launch because the menu takes its starting hero from it: C2
    // shows up as currentID 1 without any paging.
    CharacterData::SetCharacterUnlock("C2");
    CharacterData::SetCurrentCharacterID("C2");
    g.LaunchToQuietMenu();
    EXPECT_EQ(Select()->currentID, 1);
    OpenAndPageTo(g, 2);
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C2");  // browsing a hero not owned keeps the selection
    EXPECT_FALSE(Answer(Select()));
    g.s.h.Step(30);
    auto* popup = engine::FindObjectOfType<UISelectCharacter>();
    ASSERT_TRUE(popup);
    g.Click(popup->btnBack->gameObject());
    EXPECT_EQ(Select()->currentID, 1);
}

TEST(HeroScreens, WholeHeroUpgradeKeepsStatLevelsPaidForAndStopsAtItsTop) {
    ShellGame g;
    g.LaunchToQuietMenu();
    // ATK is put at 5, above the levels 1 and 2 that the two whole-hero upgrades below bring. An
    // upgrade that simply wrote its own level into each stat would lower ATK and fail the check.
    CharacterData::UpgradeCharacterLevel("C1", UPGRADE_TYPE::ATK, 5);
    auto* wallet = CoinManager::Instance();
    wallet->PurchaseCoin(100000);
    auto* s = Select();
    EXPECT_EQ(s->textTitleUpgrade->text, "Upgrade Lv.1");
    s->ClickUpgrade();
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::ATK), 5);
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::DEF), 1);
    s->ClickUpgrade();
    // The title runs one ahead of the stats: they stand at 2 after two presses while it reads
    // Level 3. This is the top, so bAvailableUpgrade is false and a third press must not take
    // coins.
    EXPECT_EQ(s->textTitleUpgrade->text, "Level 3");
    EXPECT_FALSE(s->bAvailableUpgrade);
    for (auto ut : {UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED}) EXPECT_EQ(CharacterData::CharacterLevel("C1", ut), 2);
    const int left = wallet->coin();
    s->ClickUpgrade();
    EXPECT_EQ(wallet->coin(), left);
}

/// The menu visit is not the first of its day, so a running trial is not ended by the day rollover.
void SameDay() {
    // Both values have to be saved before the menu launches, since the rollover belongs to the
    // menu visit. Written later, they could not keep the trial set up by the test alive.
    testkit::RecordLastDay(0);
    GameData::SetDayCount(1);
}

TEST(HeroScreens, ATrialHeroMayFightUntilItsDayRunsOut) {
    for (const char* start : {"10:0:0", ""}) {
        SCOPED_TRACE(start);
        ShellGame g;
        SameDay();
        CharacterData::SetCharacterUnlockTry("C3", true);
        CharacterData::SetTime_CharacterUnlockTry("C3", start);
        CharacterData::SetCurrentCharacterID("C3");
        g.LaunchToQuietMenu();
        auto* s = Select();
        // A fixed clock replaces the real one, so the result does not depend on when the test
        // runs. With a start of 10:0:0 no time has passed and the whole trial is left.
        s->timeTry->clock = [] { return std::string("10:0:0"); };
        // The expected answer comes from the first character of the start time: for 10:0:0 it is
        // the digit 1, so the hero may fight.
        EXPECT_EQ(Answer(s), *start != 0);
    }
    // A countdown that reaches zero while the screen is open ends the trial and the campaign check with it.
    ShellGame g;
    SameDay();
    CharacterData::SetCharacterUnlockTry("C3", true);
    // A trial begun at midnight has only seconds left at the clock time set below, so the
    // countdown can run out within the test.
    CharacterData::SetTime_CharacterUnlockTry("C3", "0:0:0");
    CharacterData::SetCurrentCharacterID("C3");
    g.LaunchToQuietMenu();
    auto* s = Select();
    s->timeTry->clock = [] { return std::string("23:59:57"); };  // two seconds before the day is over
    g.Click(ShellGame::Find("BtnHeroes"));
    // Recomputes the countdown from the clock just replaced. The argument is the zero-based index
    // of C3, as in currentID.
    s->timeTry->SyncData(2);
    // Seven characters leave out the last digit of the seconds, so 00:00:03 and 00:00:02 both pass
    // and the test does not hang on one exact frame.
    EXPECT_EQ(s->timeTry->textTime->text.substr(0, 7), "00:00:0");
    EXPECT_TRUE(Answer(s));
    g.s.h.AdvanceSeconds(3);
    EXPECT_FALSE(CharacterData::GetCharacterUnlockTry("C3"));
    EXPECT_FALSE(Answer(s));
}

TEST(HeroScreens, VideoUnlockCountsOnlyWatchedVideos) {
    ShellGame g;
    CharacterData::SetValueUnlock(3, 4);  // C4 needs 5
    GameData::SetPlayerLevel(5);           // past its level gate
    g.LaunchToQuietMenu();
    OpenAndPageTo(g, 3);
    auto* video = Select()->unlockVideo.get();
    ASSERT_TRUE(video);
    // The text counts the videos still to watch: 5 needed less 4 already counted gives 1.
    EXPECT_EQ(video->textCountVideo->text, "1");
    bool ready = false;
    // The flag is captured by reference, so setting it later changes what the button is told
    // without replacing the callback.
    video->checkVideo = [&] { return ready; };
    // Reports at once that the video was not watched to its end. The count must then stay at 4 and
    // the hero locked.
    video->showVideo = [](std::function<void(bool)> cb, const std::string&, int) { cb(false); };
    g.Click(video->gameObject());
    EXPECT_FALSE(CharacterData::GetCharacterUnlock("C4"));
    EXPECT_EQ(CharacterData::GetValueUnlock(3), 4);
    EXPECT_FALSE(video->btn->btn->interactable);
    ready = true;
    // The button follows checkVideo as frames run, so it needs these steps before it can be
    // pressed again.
    g.s.h.Step(2);
    EXPECT_TRUE(video->btn->btn->interactable);
    video->showVideo = [](std::function<void(bool)> cb, const std::string&, int) { cb(true); };
    g.Click(video->gameObject());
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C4"));
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C4");
}

TEST(HeroScreens, UpgradeScreenGatesByPlayerLevelAndLocksHeroesNotOwned) {
    ShellGame g;
    g.LaunchToQuietMenu();
    CoinManager::Instance()->PurchaseCoin(100000);
    CharacterData::UpgradeCharacterLevel("C1", UPGRADE_TYPE::ATK, 1);  // coins need player level 2
    g.Click(ShellGame::Find("BtnHeroes"));
    g.Click(ShellGame::Find("BtnStats"));
    ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
    g.s.h.Step(60);
    auto* manager = UpgradeHeroManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->idCharacter, 0);
    g.s.Snapshot("heroes_upgrade");
    auto* container = engine::FindObjectOfType<UpgradeContainer>();
    auto* atk = container->tabs[container->currentTab]->rows[0].get();
    // Read before the refused press, so that it serves as the base for both checks: unchanged
    // after ATK, and lower by exactly the DEF price afterwards.
    const int coins = CoinManager::Instance()->coin();
    g.Click(atk->btnCoin->gameObject());
    EXPECT_EQ(CoinManager::Instance()->coin(), coins);
    EXPECT_EQ(manager->uiUpgradeReport->textSub->text, std::string("Not enough level! \nNeed to level \b2 or You can use gem to upgrade"));
    // DEF at level 0 is always bought.
    auto* def = container->tabs[container->currentTab]->rows[1].get();
    // Kept from before the purchase, because the row may show the price of the next level once DEF
    // has gone up.
    const int price = def->priceCoin;
    // The report popup opened by the refusal has to finish opening, and then closing, before the
    // DEF button under it is clicked.
    g.s.h.Step(60);
    manager->uiUpgradeReport->Hide();
    g.s.h.Step(60);
    g.Click(def->btnCoin->gameObject());
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::DEF), 1);
    EXPECT_EQ(CoinManager::Instance()->coin(), coins - price);
    // The next hero is not owned: its stats cannot be bought.
    g.Click(container->btnNext->gameObject());
    g.s.h.Step(60);
    EXPECT_FALSE(manager->currentHeroUnlocked);
    auto* row = container->tabs[container->currentTab]->rows[1].get();
    // Calls the handler directly instead of clicking, so the refusal must come from the handler
    // and not just from a disabled button.
    row->ClickCoin();
    EXPECT_EQ(CharacterData::CharacterLevel("C2", UPGRADE_TYPE::DEF), 0);
}

TEST(HeroScreens, HeroListOrdersOwnedFirstPagesOneAtATimeAndNeverSelectsAHeroNotOwned) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C4");
    CharacterData::SetCharacterUnlock("C7");
    CharacterData::SetCurrentCharacterID("C4");
    g.LaunchToQuietMenu();
    g.Click(ShellGame::Find("BtnHeroes"));
    g.Click(ShellGame::Find("BtnList"));
    auto* list = SelectHeroManager::Instance();
    ASSERT_TRUE(list);
    std::vector<int> order;
    for (auto& b : list->listBtn) order.push_back(b->IDChar);
    // IDChar counts from one, unlike currentID. The owned heroes 1, 4 and 7 come first in rising
    // order, then the others in rising order.
    EXPECT_EQ(order, (std::vector<int>{1, 4, 7, 2, 3, 5, 6, 8, 9, 10}));
    // This is a position in the sorted list and not a hero number: the selected C4 stands second,
    // at position 1.
    EXPECT_EQ(list->heroDefault, 1);
    g.s.h.Step(2);
    // Two presses in a row page once: the second comes while the slide runs.
    list->ClickNext();
    list->ClickNext();
    EXPECT_EQ(list->curPage, 1);
    // Nine more presses from page 1 make ten page turns in all, which brings a list of ten heroes
    // back to page 0. The 40 steps let each slide end, since a press during a slide is ignored.
    for (int k = 0; k < 9; ++k) {
        g.s.h.Step(40);
        list->ClickNext();
    }
    g.s.h.Step(40);
    EXPECT_EQ(list->curPage, 0);
    std::vector<int> again;
    for (auto& b : list->listBtn) again.push_back(b->IDChar);
    EXPECT_EQ(again, order);
    // A hero not owned is shown on the hero screen, the selection stays.
    list->listBtn[3]->OnClick();  // C2
    g.s.h.Step(2);
    EXPECT_FALSE(SelectHeroManager::Instance());
    EXPECT_EQ(Select()->currentID, 1);
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C4");
    g.s.h.Step(40);
    g.Click(ShellGame::Find("BtnList"));
    // The list is looked up again because the earlier one was gone after its choice. Position 2
    // holds C7 in the order checked above.
    SelectHeroManager::Instance()->listBtn[2]->OnClick();  // C7, owned
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C7");
}

TEST(HeroScreens, ATrialFightUsesTheTriedHeroAndItsUnlockChoiceBringsItForward) {
    ShellGame g;
    g.LaunchToQuietMenu();
    OpenAndPageTo(g, 2);
    Select()->ClickTry();  // after the trial's video, watched or not
    // Waits up to 1800 frames, 30 seconds at 60 frames a second, for the trial to begin, and stops
    // as soon as the flag is set.
    for (int f = 0; f < 60 * 30 && !BadLogic::bTryLevel; ++f) g.s.h.Step();
    ASSERT_TRUE(BadLogic::bTryLevel);
    EXPECT_EQ(CharacterData::TryCharacterID, "C3");
    EXPECT_EQ(PlayerSpawn::ChooseHero(), "C3");
    ASSERT_TRUE(g.RunUntilActive("Main", 10));
    // The popup is created by hand, so the test need not play the trial fight to its end.
    auto* popup = engine::Instantiate(UITryHero::kTemplate);
    ASSERT_TRUE(popup);
    g.s.h.Step(30);
    // This choice ends the trial level and leads back to the menu, which shows the tried hero, C3
    // at index 2, and clears bTryHero so that the request is used once.
    popup->GetComponent<UITryHero>()->Unlock();
    EXPECT_FALSE(BadLogic::bTryLevel);
    ASSERT_TRUE(g.RunUntilActive("Menu", 10));
    g.s.h.Step(3);
    EXPECT_EQ(Select()->currentID, 2);
    EXPECT_TRUE(Select()->bTriedHeroShown);
    EXPECT_FALSE(BadLogic::bTryHero);
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C1");  // tried, not owned: the selection stays
}

TEST(HeroScreens, UpgradeScreenOpensOnTheSelectedHeroWithinItsRange) {
    // C4 maps to index 3. C12 would be index 11, past the ten heroes of this screen, so it is held
    // at the last index, 9.
    for (auto [saved, expected] : {std::pair{"C4", 3}, std::pair{"C12", 9}}) {
        SCOPED_TRACE(saved);
        ShellGame g;
        CharacterData::SetCharacterUnlock(saved);
        CharacterData::SetCurrentCharacterID(saved);
        // A static field can still hold what an earlier test left there, so it is set by hand to
        // keep the saved selection in charge.
        CharacterData::IFocusCharId = 0;
        g.LaunchToQuietMenu();
        Manager::OpenOnTop(SceneName::Upgrade, false);
        ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
        g.s.h.Step(2);
        ASSERT_TRUE(UpgradeHeroManager::Instance());
        EXPECT_EQ(UpgradeHeroManager::Instance()->idCharacter, expected);
    }
}

TEST(HeroScreens, AGiftedHeroIsOwnedSelectedAndShownAndVipTiersDiscountUpgradeGems) {
    ShellGame g;
    GameData::SetUserVip(5);
    g.LaunchToQuietMenu();
    auto* gifts = GiftManager::Instance();
    ASSERT_TRUE(gifts);
    // UnlockHero takes a number counted from one: 5 means C5, which the hero screen shows at index
    // 4.
    gifts->UnlockHero(5);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C5"));
    EXPECT_EQ(Select()->currentID, 4);
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C5");
    EXPECT_TRUE(Answer(Select()));
    gifts->UnlockHero(12);  // a hero this screen does not list: owned and selected, the screen keeps its hero
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C12"));
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C12");
    EXPECT_TRUE(Answer(Select()));

    Manager::OpenOnTop(SceneName::Upgrade, false);
    ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
    g.s.h.Step(60);
    auto* container = engine::FindObjectOfType<UpgradeContainer>();
    auto* row = container->tabs[container->currentTab]->rows[0].get();
    auto prices = GoldGemUpgradeData::Load();
    auto* manager = UpgradeHeroManager::Instance();
    EXPECT_EQ(manager->idCharacter, 9);  // C12 is beyond the screen's heroes: the last one it has
    // The expected price is worked out from the price table, with the star of the hero on display
    // and level 0, and then reduced by the rate of VIP tier 5, the tier saved before the launch.
    const int gem = prices->Price(manager->character->star, 0)->gem;
    EXPECT_EQ(row->priceGem, HeroRules::GemPriceAfterDiscount(gem, VipMemberData::RateGemUpgrade[5]));
}
