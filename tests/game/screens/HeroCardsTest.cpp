// The hero cards opened from the hero screen on the real menu: what each card shows for its hero's state, the
// opening paging and page changes, selection with the conflict check before leaving, the coin and gem buy through
// the confirm popup (down to the last coin), the video hero, the hero-shown popup's conversion, and the try.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/economy/CoinManager.h"
#include "game/economy/VipMemberData.h"
#include "game/heroes/Character.h"
#include "game/screens/heroes/CardPopups.h"
#include "game/screens/heroes/CardSelectCharacter.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/heroes/HeroCards.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/heroes/TrialWidgets.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "engine/core/Format.h"
#include "engine/platform/AdMediation.h"
#include "game/services/AllInOne.h"
#include "game/shell/uikit/LocalPosition.h"
#include "support/LogCapture.h"
#include "support/HeroCardsKit.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::Cards;
using shelltest::OpenCards;
using shelltest::ShellGame;

namespace {
bool Idle() { return Cards() && !Cards()->blocked && !Cards()->bNonControl; }

/// Pages to hero index `index` one card at a time and waits for the row to settle.
void PageTo(ShellGame& g, int index) {
    Cards()->SelectPage(index + 1, nullptr);
    g.s.h.Step();
    for (int f = 0; f < 1200 && !Idle(); ++f) g.s.h.Step();
    g.s.h.Step(20);
    ASSERT_EQ(int(Cards()->listCard[0]->ID), index);
}

CardSelectCharacter* Focused() { return Cards()->listCard[0].get(); }

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
/// Switched on itself (its card may wait out of sight, switched off).
bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

TEST(HeroCards, EachCardShowsItsHerosStateAndWayToObtainIt) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C3");
    CharacterData::SetValueUnlock(3, 2);                       // C4: 2 of 5 videos watched
    CharacterData::SetCharacterAvailaibleUnlock("C12", true);  // a level-gated hero made buyable
    CharacterData::UpgradeCharacterLevel("C3", UPGRADE_TYPE::ATK, 4);
    OpenCards(g);
    struct Case {
        int index;
        bool owned;
        const char* panel;  // the price panel shown, or "" for none
        const char* price;
        bool buyable;
        bool weapon;
        int fullStars;
        bool halfStar;
        const char* type;
    };
    const Case cases[] = {
        {0, true, "", "", false, false, 1, false, "Warrior"},
        {1, false, "Gold", "1,500", true, true, 1, true, "Warrior"},
        {2, true, "", "", false, true, 2, false, "Assassin"},
        {3, false, "VideoCount", "02/5", true, false, 2, false, "Rogue"},
        {4, false, "Gem", "40", true, true, 2, true, "Tanker"},
        {8, false, "Gold", "12,000", false, false, 3, true, "Warrior"},  // level-gated, not yet buyable
        {11, false, "Gold", "25,000", true, true, 4, false, "Warrior"},  // level-gated, made buyable
        {14, false, "Gem", "400", false, false, 5, false, "Assassin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto* card = Cards()->CardOf(c.index);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetUnlocked(), c.owned);
        EXPECT_EQ(On(card->rectUnlock), c.owned);
        EXPECT_EQ(On(card->rectLock), !c.owned);
        EXPECT_EQ(card->imgCharacter->color, card->colorStatus[c.owned ? 0 : 1]);
        const std::pair<const char*, engine::Ref<engine::GameObject>*> panels[] = {
            {"Gold", &card->rectGold}, {"Gem", &card->rectGem}, {"VideoCount", &card->rectVideoCount}};
        for (auto& [name, panel] : panels) EXPECT_EQ((*panel)->activeSelf(), std::string(name) == c.panel) << name;
        if (std::string(c.panel) == "Gold") {
            EXPECT_EQ(card->textGold->text, c.price);
        }
        if (std::string(c.panel) == "Gem") {
            EXPECT_EQ(card->textGem->text, c.price);
        }
        if (std::string(c.panel) == "VideoCount") {
            EXPECT_EQ(card->textVideoCount->text, c.price);
        }
        if (!c.owned) {
            EXPECT_EQ(card->bAvailaibleUnlock, c.buyable);
            EXPECT_EQ(On(card->btnBuyNormal), c.buyable);
            EXPECT_EQ(On(card->btnBuyLock), !c.buyable);
        }
        EXPECT_EQ(card->imgWeapon->enabled, c.weapon);
        EXPECT_EQ(card->typeCharacter->textTitle->text, c.type);
        auto* stars = card->starsCharacter->transform();
        for (int k = 0; k < stars->ChildCount(); ++k) {
            auto* img = stars->GetChild(k)->gameObject()->GetComponent<engine::Image>();
            std::string expected = k < c.fullStars ? "Image/STAR/STAR3"
                                   : k == c.fullStars && c.halfStar ? "Image/STAR/STAR2"
                                                                     : "Image/STAR/STAR1";
            EXPECT_EQ(img->sprite, engine::Sprite::Load(expected)) << "star " << k;
        }
        auto record = Character::Load(card->HeroName());
        EXPECT_EQ(card->textStats[0]->text, engine::Format::General(record->CurrentFormat().ATK.Value));
        EXPECT_EQ(card->textStats[2]->text, engine::Format::General(record->CurrentFormat().HP.Value));
    }
    // The selected hero (C1) shows it; the others offer the select.
    auto* c1 = Cards()->CardOf(0);
    EXPECT_EQ(c1->textSelected->text, "SELECTED");
    EXPECT_TRUE(c1->imgSelect->enabled && c1->imgCheck->enabled);
    EXPECT_FALSE(c1->btnSelect->interactable);
    auto* c3 = Cards()->CardOf(2);
    EXPECT_EQ(c3->textSelected->text, "SELECT");
    EXPECT_FALSE(c3->imgCheck->enabled);
    EXPECT_TRUE(c3->btnSelect->interactable);
    // The focused card has no shade or cover; the others have both.
    EXPECT_FALSE(Focused()->imgFade->enabled);
    EXPECT_FALSE(Shown(Focused()->layerSetting));
    EXPECT_TRUE(c3->imgFade->enabled);
    EXPECT_TRUE(Shown(c3->layerSetting));
    g.s.Snapshot("hero_cards");

    // The gated hero's buy press does nothing, whatever the wallet holds.
    CoinManager::Instance()->PurchaseCoin(20000);
    PageTo(g, 8);
    g.Click(Focused()->btnBuy->gameObject());
    g.s.h.Step(40);
    EXPECT_FALSE(engine::FindObjectOfType<UIConfirmUnlockCharacter>() &&
                 engine::FindObjectOfType<UIConfirmUnlockCharacter>()->gameObject()->activeSelf());
    EXPECT_FALSE(CharacterData::GetCharacterUnlock("C9"));
}

TEST(HeroCards, AFreeHeroIsOwnedTheFirstTimeItsCardIsSetUpAndCountedOnce) {
    ShellGame g;  // no menu: the cards alone, with C1 not yet owned
    ASSERT_FALSE(CharacterData::GetCharacterUnlock("C1"));
    engine::Ref<CardSelectCharacterManager> first(HeroCards::Build(g.s.root()));
    g.s.h.Step(2);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C1"));
    EXPECT_TRUE(Cards()->CardOf(0)->GetUnlocked());
    EXPECT_EQ(GameData::CountHeroUnlock(), 1);
    engine::Destroy(first->gameObject());
    g.s.h.Step(2);
    HeroCards::Build(g.s.root());
    g.s.h.Step(2);
    EXPECT_EQ(GameData::CountHeroUnlock(), 1);
}

TEST(HeroCards, OpeningPagesToTheSelectionAtItsTimeScale) {
    for (float scale : {2.f, 0.f}) {
        SCOPED_TRACE(scale);
        ShellGame g;
        g.LaunchToQuietMenu();
        g.Click(ShellGame::Find("BtnHeroes"));
        engine::Time::timeScale = scale;
        g.Click(ShellGame::Find("BtnCards"));
        auto* cards = Cards();
        ASSERT_TRUE(cards);
        EXPECT_TRUE(Manager::IsWaiting());
        // C1: nothing to page; the opening ends 0.25 s of game time later.
        g.s.h.Step(12);  // 0.2 s of real time
        EXPECT_EQ(cards->bWaitting, scale == 0.f || scale * 0.2f < 0.25f);
        g.s.h.Step(60);
        EXPECT_EQ(cards->bWaitting, scale == 0.f) << "no game time passes at scale 0";
        EXPECT_EQ(Manager::IsWaiting(), scale == 0.f);
        engine::Time::timeScale = 1;
        g.s.h.Step(30);
        EXPECT_FALSE(cards->bWaitting);
        EXPECT_FALSE(Manager::IsWaiting());
    }
}

TEST(HeroCards, OpeningOnC5PagesFourTimesAtTripleSpeedAndPagingWrapsBothWays) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C5");
    CharacterData::SetCurrentCharacterID("C5");
    g.LaunchToQuietMenu();
    g.Click(ShellGame::Find("BtnHeroes"));
    g.Click(ShellGame::Find("BtnCards"));
    auto* cards = Cards();
    ASSERT_TRUE(cards);
    EXPECT_FLOAT_EQ(cards->_fSpeedMove, cards->fSpeedMove * 3);
    int changes = cards->curPage, lastPage = cards->curPage;  // the first change may start in the opening frame
    for (int f = 0; f < 600 && cards->bWaitting; ++f) {
        g.s.h.Step();
        if (cards->curPage != lastPage) ++changes, lastPage = cards->curPage;
        EXPECT_TRUE(Manager::IsWaiting() || !cards->bWaitting);
    }
    EXPECT_FALSE(cards->bWaitting);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(cards->curPage, 4);
    EXPECT_EQ(CharacterData::IFocusCharId, 5);
    EXPECT_FLOAT_EQ(cards->_fSpeedMove, cards->fSpeedMove);
    EXPECT_FALSE(Manager::IsWaiting());
    EXPECT_TRUE(Focused()->bSelected);

    // Presses during a page change are dropped; next on the last page shows page 0, previous on page 0 the last.
    PageTo(g, 14);
    cards->ClickNext();
    cards->ClickNext();
    EXPECT_EQ(cards->curPage, 0);
    for (int f = 0; f < 600 && !Idle(); ++f) g.s.h.Step();
    EXPECT_EQ(CharacterData::IFocusCharId, 1);
    cards->ClickPreview();
    EXPECT_EQ(cards->curPage, 14);
    for (int f = 0; f < 600 && !Idle(); ++f) g.s.h.Step();
    EXPECT_EQ(int(Focused()->ID), 14);
    EXPECT_EQ(CharacterData::IFocusCharId, 15);
    // Each card stands in its slot: the centre, then the side slots at their places and sizes.
    g.s.h.Step(120);
    EXPECT_NEAR(GetLocalPosition(Focused()).x, cards->posPageNormal.x, 0.5f);
    EXPECT_NEAR(Focused()->transform()->LocalScale().x, 1, 1e-3f);
    for (int k : {1, 2, 13, 14}) {
        SCOPED_TRACE(k);
        auto* card = cards->listCard[size_t(k)].get();
        const auto& pos = k < 3 ? cards->rightPos : cards->leftPos;
        const auto& scale = k < 3 ? cards->rightScale : cards->leftScale;
        EXPECT_NEAR(GetLocalPosition(card).x, pos.at(k).x, 0.5f);
        EXPECT_NE(pos.at(k).x, cards->posPageNormal.x);
        EXPECT_NEAR(card->transform()->LocalScale().x, scale.at(k).x, 1e-3f);
        EXPECT_TRUE(card->gameObject()->activeSelf());
    }
    EXPECT_FALSE(cards->listCard[7]->gameObject()->activeSelf()) << "out of sight";
}

TEST(HeroCards, TheShadeOfACardTakingTheFocusFadesTenAFrame) {
    ShellGame g;
    OpenCards(g);
    auto* cards = Cards();
    cards->_fSpeedMove = 60;  // a slow slide: the fade ends long before the card arrives
    auto* next = cards->listCard[1].get();
    EXPECT_EQ(next->FadeAlpha(), 95);
    cards->ClickNext();
    std::vector<int> seen{next->FadeAlpha()};
    for (int f = 0; f < 12; ++f) {
        g.s.h.Step();
        seen.push_back(next->FadeAlpha());
    }
    // From its first step the shade goes 85, 75, ... 5, 0 and stays at 0.
    ASSERT_LE(seen.front(), 85);
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], std::max(seen[k - 1] - 10, 0)) << k;
    EXPECT_EQ(seen.back(), 0);
    // The card that lost the focus is shaded at once.
    EXPECT_EQ(cards->listCard.back()->FadeAlpha(), 95);
    EXPECT_TRUE(cards->listCard.back()->imgFade->enabled);
}

TEST(HeroCards, SelectingAndLeavingAfterPagingAwayPagesBackToTheSelection) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C5");
    OpenCards(g);
    PageTo(g, 4);
    g.Click(Focused()->btnSelect->gameObject());
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C5");
    EXPECT_EQ(Cards()->iCurrentCharID, 5);
    EXPECT_EQ(Focused()->textSelected->text, "SELECTED");
    EXPECT_EQ(Cards()->CardOf(0)->textSelected->text, "SELECT");
    Cards()->ClickNext();
    for (int f = 0; f < 600 && !Idle(); ++f) g.s.h.Step();
    testkit::LogCapture log;
    g.Click(ShellGame::Find("BtnCloseCards"));
    EXPECT_TRUE(log.Has("Conflict"));
    for (int f = 0; f < 600 && Cards(); ++f) g.s.h.Step();
    EXPECT_FALSE(Cards()) << "closed once back on the selected hero";
    EXPECT_EQ(CharacterData::IFocusCharId, 5);
    EXPECT_FALSE(Manager::IsWaiting());
    // The select screen shows the hero selected on the cards.
    EXPECT_EQ(SelectCharacterManager::Instance()->currentID, 4);
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C5");
}

TEST(HeroCards, BuyingForCoinsOrGemsPaysOnceThroughTheConfirmThenCelebrates) {
    ShellGame g;
    OpenCards(g);
    auto* wallet = CoinManager::Instance();
    wallet->PurchaseCoin(1499 - wallet->coin());
    PageTo(g, 1);
    auto* c2 = Focused();
    // One coin short: the wallet's popup, no confirm.
    g.Click(c2->btnBuy->gameObject());
    g.s.h.Step(30);
    EXPECT_TRUE(engine::FindObjectOfType<UINotEnoughCoin>());
    EXPECT_FALSE(Cards()->uiConfirmCharacter);
    EXPECT_EQ(wallet->coin(), 1499);
    if (auto* popup = engine::FindObjectOfType<UINotEnoughCoin>()) engine::Destroy(popup->gameObject());
    g.s.h.Step(2);

    wallet->PurchaseCoin(1);
    g.Click(c2->btnBuy->gameObject());
    g.s.h.Step(40);
    auto* confirm = Cards()->uiConfirmCharacter.get();
    ASSERT_TRUE(confirm);
    g.Click(confirm->btnNo->gameObject());  // no: nothing paid
    g.s.h.Step(40);
    EXPECT_EQ(wallet->coin(), 1500);
    EXPECT_FALSE(c2->GetUnlocked());
    g.Click(c2->btnBuy->gameObject());
    g.s.h.Step(40);
    ASSERT_EQ(Cards()->uiConfirmCharacter.get(), confirm) << "the confirm popup is made once";
    g.Click(confirm->btnYes->gameObject());
    EXPECT_EQ(wallet->coin(), 0);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C2"));
    EXPECT_TRUE(Shown(c2->rectUnlock));
    EXPECT_FALSE(Shown(c2->rectLock));
    g.s.h.Step(60);
    auto* show = confirm->uiCharShow.get();
    ASSERT_TRUE(show);
    EXPECT_TRUE(Shown(show->rectShow));
    EXPECT_FALSE(Shown(show->rectConvert));
    // The way on shows a moment after the popup has opened.
    engine::Ref<engine::GameObject> ok(show->btnOk->gameObject());
    for (int f = 0; f < 120 && !Shown(ok); ++f) g.s.h.Step();
    g.s.h.Step(5);
    g.s.Snapshot("hero_cards_shown");
    g.Click(ok.get());
    g.s.h.Step(40);
    EXPECT_EQ(wallet->coin(), 0) << "a new hero pays nothing back";
    g.s.Snapshot("hero_cards_bought");
    // The owned card now selects: the press picks the hero.
    g.Click(c2->btnSelect->gameObject());
    EXPECT_EQ(CharacterData::CurrentCharacterID(), "C2");
    // Paid once: the hero's unlock cannot be paid again.
    EXPECT_FALSE(c2->CallbackYes());
    EXPECT_EQ(wallet->coin(), 0);

    // A gem hero to the last gem.
    wallet->PurchaseGem(40 - wallet->Gem());
    PageTo(g, 4);
    g.Click(Focused()->btnBuy->gameObject());
    g.s.h.Step(40);
    g.Click(confirm->btnYes->gameObject());
    EXPECT_EQ(wallet->Gem(), 0);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C5"));
}

TEST(HeroCards, AVideoHeroCountsOnlyWatchedVideosAndIsShownWhenTheLastComes) {
    ShellGame g;
    CharacterData::SetValueUnlock(3, 3);  // C4 needs 5
    OpenCards(g);
    PageTo(g, 3);
    auto* c4 = Focused();
    auto* video = c4->unlockVideo.get();
    ASSERT_TRUE(video);
    bool watched = false;
    video->checkVideo = [] { return true; };
    video->showVideo = [&](std::function<void(bool)> cb, const std::string& where, int) {
        EXPECT_EQ(where, "unlockchar");
        cb(watched);
    };
    g.Click(c4->btnBuy->gameObject());
    EXPECT_EQ(CharacterData::GetValueUnlock(3), 3) << "a video not watched counts nothing";
    EXPECT_FALSE(c4->GetUnlocked());
    watched = true;
    g.s.h.Step(2);
    g.Click(c4->btnBuy->gameObject());
    EXPECT_EQ(c4->textVideoCount->text, "04/5");
    EXPECT_FALSE(c4->GetUnlocked());
    g.s.h.Step(2);
    g.Click(c4->btnBuy->gameObject());
    EXPECT_TRUE(c4->GetUnlocked());
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C4"));
    g.s.h.Step(60);
    auto* show = engine::FindObjectOfType<UICharacterShow>();
    ASSERT_TRUE(show);
    EXPECT_EQ(show->typeUl, TYPE_UNLOCK::None);
    EXPECT_TRUE(Shown(show->rectShow));
}

TEST(HeroCards, AHeroGivenAgainIsConvertedIntoItsPriceOnce) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C6");  // 6000 coins
    OpenCards(g);
    auto* wallet = CoinManager::Instance();
    const int before = wallet->coin();
    Cards()->UnlockCharacterDaily(6);
    g.s.h.Step(60);
    auto* show = engine::FindObjectOfType<UICharacterShow>();
    ASSERT_TRUE(show);
    EXPECT_TRUE(Shown(show->rectConvert));
    EXPECT_FALSE(Shown(show->rectShow));
    EXPECT_TRUE(Shown(show->rectGold));
    EXPECT_FALSE(Shown(show->rectGem));
    EXPECT_EQ(show->textCoin->text, "6,000");
    g.Click(show->btnOk->gameObject());
    show->Close();  // a second press while it closes
    g.s.h.Step(40);
    EXPECT_EQ(wallet->coin(), before + 6000);
}

TEST(HeroCards, TheTryPlaysTheTriedHeroAndASkippedVideoTriesNothing) {
    ShellGame g;
    OpenCards(g);
    PageTo(g, 2);
    auto* service = engine::AdMediation::Instance();
    ASSERT_TRUE(service);
    service->options.countdown = 1;
    auto waitForVideo = [&] {
        for (int f = 0; f < 600 && !AllInOne::Existing()->CheckVideoReward(); ++f) g.s.h.Step();
        ASSERT_TRUE(AllInOne::Existing()->CheckVideoReward());
    };
    // A trial video closed before its end: the cards come back and no trial starts.
    service->options.outcome = engine::AdOutcome::Skipped;
    waitForVideo();
    g.Click(Focused()->btnTry->gameObject());
    EXPECT_FALSE(Cards()->container->gameObject()->activeSelf());
    for (int f = 0; f < 600 && !Cards()->container->gameObject()->activeSelf(); ++f) g.s.h.Step();
    EXPECT_TRUE(Cards()->container->gameObject()->activeSelf());
    g.s.h.Step(60);
    EXPECT_FALSE(BadLogic::bTryLevel);
    EXPECT_FALSE(BadLogic::bTryHero);
    // Watched to the end: the trial fight plays the tried hero.
    service->options.outcome = engine::AdOutcome::Watched;
    waitForVideo();
    g.Click(Focused()->btnTry->gameObject());
    for (int f = 0; f < 600 && !BadLogic::bTryLevel; ++f) g.s.h.Step();
    ASSERT_TRUE(BadLogic::bTryLevel);
    EXPECT_EQ(CharacterData::TryCharacterID, "C3");
    EXPECT_TRUE(BadLogic::bTryHero);
    ASSERT_TRUE(g.RunUntilActive("Main", 10));
    BadLogic::bTryLevel = false;
    BadLogic::bTryHero = false;
}

TEST(HeroCards, TheUpgradeButtonOpensTheUpgradeScreenOnTheCardsHero) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C3");
    OpenCards(g);
    PageTo(g, 2);
    g.Click(Focused()->btnUpgrade->gameObject());
    ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
    g.s.h.Step(10);
    ASSERT_TRUE(UpgradeHeroManager::Instance());
    EXPECT_EQ(UpgradeHeroManager::Instance()->idCharacter, 2);
    // One attack level bought there shows on the card once the upgrade screen has closed.
    CoinManager::Instance()->PurchaseCoin(100000);
    const std::string before = Focused()->textStats[0]->text;
    g.s.h.Step(60);
    auto* container = engine::FindObjectOfType<UpgradeContainer>();
    ASSERT_TRUE(container);
    g.Click(container->tabs[container->currentTab]->rows[0]->btnCoin->gameObject());
    EXPECT_EQ(CharacterData::CharacterLevel("C3", UPGRADE_TYPE::ATK), 1);
    g.s.h.Step(40);
    g.Click(ShellGame::Find("BtnBackToMenu"));
    for (int f = 0; f < 600 && UpgradeHeroManager::Instance(); ++f) g.s.h.Step();
    g.s.h.Step(2);
    auto record = Character::Load("C3");
    EXPECT_EQ(Focused()->textStats[0]->text, engine::Format::General(record->Get(UPGRADE_TYPE::ATK, 1).Value));
    EXPECT_NE(Focused()->textStats[0]->text, before);
}
