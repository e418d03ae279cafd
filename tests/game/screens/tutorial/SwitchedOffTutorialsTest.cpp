// The tutorials that never start: their gates stay shut in play (the cards, the upgrade screen, the finish), the
// lose screen's hook is made where it belongs and stays inert, and each hook, started by hand, still does what
// its screen would need of it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/combat/finish/TutorialPow.h"
#include "game/economy/CoinManager.h"
#include "game/economy/VipMemberData.h"
#include "game/fight/levels/LevelData.h"
#include "game/fight/tutorial/TutorialLoseUpgrade.h"
#include "game/screens/heroes/BuyHeroTutorial.h"
#include "game/screens/heroes/CardSelectCharacter.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/upgrade/TutorialUpgradeHero.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/UIButton.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

TEST(SwitchedOffTutorials, TheLoseScreenHookBelongsToMapThreeOnwardWithoutC6AndDoesNothing) {
    ShellGame g;
    LEVEL level{"map3", 3, MODE::Normal, 33};
    auto* hook = TutorialLoseUpgrade::CreateFor(&level);
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook->gameObject()->name, "TutorialLoseUpgrade");
    EXPECT_EQ(TutorialLoseUpgrade::Instance(), hook);
    hook->SkipTutorial();  // nothing registered: nothing happens
    // A skip panel, were one made, runs the registered action once and goes.
    int skipped = 0;
    hook->RegisterSkip([&] { ++skipped; });
    auto* panel = engine::Instantiate(SubUpgrade::kUpgrade);
    ASSERT_TRUE(panel);
    g.s.h.Step();
    panel->GetComponentInChildren<UIButton>()->Click();
    g.s.h.Step();
    EXPECT_EQ(skipped, 1);
    EXPECT_FALSE(engine::GameObject::Find("rectSubUpgrade"));
    engine::Destroy(hook->gameObject());
    g.s.h.Step();
    EXPECT_FALSE(TutorialLoseUpgrade::Instance());

    struct Case {
        int map, level;
        bool ownC6, made;
    } cases[] = {{3, 33, false, true}, {7, 105, false, true}, {2, 30, false, false}, {3, 33, true, false}};
    for (const auto& c : cases) {
        if (c.ownC6) CharacterData::SetCharacterUnlock("C6");  // the last case
        LEVEL at{"map" + std::to_string(c.map), c.map, MODE::Normal, c.level};
        EXPECT_EQ(TutorialLoseUpgrade::Due(&at), c.made) << c.map << "/" << c.level << " C6 " << c.ownC6;
    }
    EXPECT_FALSE(TutorialLoseUpgrade::Due(nullptr));
}

TEST(SwitchedOffTutorials, TheSkillHookShowsOnlyOnItsEventAndMarksItselfDoneWhenItGoes) {
    ShellGame g;
    auto* hud = engine::GameObject::Create("HUD");
    auto* block = engine::GameObject::Create("Block", hud->transform());
    auto* hook = engine::GameObject::Create("TutorialPow")->AddComponent<TutorialPow>();
    hook->Init(hud->transform(), block);
    g.s.h.Step();
    EXPECT_FALSE(block->activeSelf());
    ASSERT_TRUE(hook->UI);
    EXPECT_FALSE(hook->UI->gameObject()->activeSelf());
    PostEvent(EventID::TutorialPow, "Show");
    EXPECT_TRUE(block->activeSelf());
    EXPECT_TRUE(hook->UI->gameObject()->activeSelf());
    PostEvent(EventID::TutorialPow, "Hide");  // the last hit
    EXPECT_FALSE(block->activeSelf());
    auto* pages = hook->UI.get();
    g.s.h.Step();
    pages->Next();
    EXPECT_FALSE(pages->rects[0]->activeSelf());
    EXPECT_TRUE(pages->rects[1]->activeSelf());
    pages->End();
    g.s.h.Step();
    EXPECT_FALSE(hook->UI);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("bPowCompleted"));
    engine::Destroy(hook->gameObject());
    g.s.h.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("bPowCompleted", 0), 1);
    const int before = Marlok::EventDispatcher::Instance()->ListenerCount(EventID::TutorialPow);
    PostEvent(EventID::TutorialPow, "Show");  // no listener left behind
    EXPECT_EQ(Marlok::EventDispatcher::Instance()->ListenerCount(EventID::TutorialPow), before);
}

TEST(SwitchedOffTutorials, TheUpgradeScreenRunsItsPagesOnlyWhenAskedAndThenBuysAttackForCoinsThenGems) {
    ShellGame g;
    CharacterData::IFocusCharId = 0;  // the hero cards of an earlier test focused another hero: this opens on C1
    g.LaunchToQuietMenu();
    CoinManager::Instance()->PurchaseCoin(100000);
    CoinManager::Instance()->PurchaseGem(1000, false);
    // As in play: not asked, no pages; a paid level writes no "bCompleteUpgrade" (it always reads complete).
    Manager::OpenOnTop(SceneName::Upgrade, false);
    ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
    g.s.h.Step(60);
    EXPECT_FALSE(TutorialUpgradeHero::Instance());
    EXPECT_FALSE(engine::FindObjectOfType<UITutorialUpgrade>());
    auto* container = engine::FindObjectOfType<UpgradeContainer>();
    container->tabs[container->currentTab]->rows[1]->ClickCoin();  // DEF from level 0
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::DEF), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("bCompleteUpgrade"));
    engine::SceneManager::UnloadSceneAsync("Upgrade");
    g.s.h.Step(5);

    // Asked for: the pages buy one attack level for coins, then one for gems, past the player-level gate.
    BadLogic::bTutorialUpgrade = true;
    Manager::OpenOnTop(SceneName::Upgrade, false);
    ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
    g.s.h.Step(60);
    EXPECT_FALSE(BadLogic::bTutorialUpgrade);
    auto* pages = engine::FindObjectOfType<UITutorialUpgrade>();
    ASSERT_TRUE(pages && TutorialUpgradeHero::Instance());
    const int coins = CoinManager::Instance()->coin(), gems = CoinManager::Instance()->Gem();
    pages->Click();
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::ATK), 1);
    EXPECT_LT(CoinManager::Instance()->coin(), coins);
    pages->Click();
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::ATK), 2);  // coins alone would need player level 2
    EXPECT_LT(CoinManager::Instance()->Gem(), gems);
    pages->Click();
    g.s.h.Step();
    EXPECT_FALSE(engine::FindObjectOfType<UITutorialUpgrade>());
    EXPECT_EQ(CharacterData::CharacterLevel("C1", UPGRADE_TYPE::ATK), 2);
}

TEST(SwitchedOffTutorials, TheCardsNeverStartTheBuyHeroTutorialWhichStartedByHandLiftsBuyThenSelect) {
    ShellGame g;
    g.LaunchToQuietMenu();
    CoinManager::Instance()->PurchaseCoin(100000);  // every coin hero can be bought now
    g.Click(ShellGame::Find("BtnHeroes"));
    g.Click(ShellGame::Find("BtnCards"));
    auto* cards = CardSelectCharacterManager::Instance();
    ASSERT_TRUE(cards);
    for (int f = 0; f < 600 && cards->bWaitting; ++f) g.s.h.Step();
    g.s.h.Step(60);
    EXPECT_FALSE(BuyHeroTutorial::Instance());
    EXPECT_FALSE(engine::GameObject::Find("UITutorialBuyHero"));
    EXPECT_FALSE(Manager::IsWaiting());

    CardSelectCharacter* card = nullptr;
    for (auto& c : cards->listCard)
        if (c && c->AvailableUnlock()) card = c.get();
    ASSERT_TRUE(card);
    EXPECT_FALSE(cards->listCard[0]->AvailableUnlock()) << "an owned hero cannot be bought";
    auto* buyParent = card->btnBuy->transform()->Parent();
    const int buySibling = card->btnBuy->transform()->GetSiblingIndex();
    card->StartTutorial();
    auto* tutorial = BuyHeroTutorial::Instance();
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(BadLogic::bShowSetting);
    g.s.h.Step(2);
    auto* panels = engine::FindObjectOfType<BuyHeroConnect>();
    ASSERT_TRUE(panels && engine::GameObject::Find("UITutorialBuyHero"));
    EXPECT_TRUE(panels->rects[0]->activeSelf());
    g.Click(ShellGame::Find("BtnOk"));  // the drag hint's OK: the buy button is lifted over the dim layer
    EXPECT_FALSE(panels->rects[0]->activeSelf());
    EXPECT_TRUE(panels->rects[1]->activeSelf());
    EXPECT_TRUE(tutorial->rectSetting->activeSelf());
    EXPECT_EQ(card->btnBuy->transform()->Parent(), tutorial->rectSetting->transform()->Parent());
    tutorial->ShowButtonSelect();
    EXPECT_EQ(card->btnBuy->transform()->Parent(), buyParent);
    EXPECT_TRUE(panels->rects[2]->activeSelf());
    // Skip: both buttons back where they were, the dim layer and the panels gone.
    panels->ClickSkip();
    g.s.h.Step(2);
    EXPECT_EQ(card->btnBuy->transform()->Parent(), buyParent);
    EXPECT_EQ(card->btnBuy->transform()->GetSiblingIndex(), buySibling);
    EXPECT_FALSE(tutorial->rectSetting);
    EXPECT_FALSE(engine::FindObjectOfType<BuyHeroConnect>());
    EXPECT_FALSE(engine::GameObject::Find("UITutorialBuyHero"));
    BadLogic::bShowSetting = true;
}
