// The achievement, shop and stamina screens as a player meets them: definitions read from their assets, rows
// that fill and pay once, the gem exchange, item cells for coins or videos, daily video buttons and their reset,
// and the stamina packs that take their gems and record their first buy.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Settings.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/UIBuilder.h"
#include "game/services/AllInOne.h"
#include "game/economy/AchievementConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "engine/platform/AdMediation.h"
#include "game/screens/achievements/Achievement.h"
#include "game/screens/shop/Shop.h"
#include "game/screens/stamina/Stamina.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/AchievementData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"
#include "game/shell/uikit/ScrollViewCantro.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
struct Screens : ::testing::Test {
    ShellGame g;
    std::vector<std::string> shortages;
    EventSubscriptions listen;
    Screens() {
        listen.Add(EventID::NotEnoughCoin, [this](const EventParam& p) { shortages.push_back(p.Text()); });
    }
    /// The ad stand-in's behaviour from now on.
    void Ads(engine::AdOutcome outcome, float countdown = 1) {
        auto& o = engine::AdMediation::Instance()->options;
        o.outcome = outcome;
        o.countdown = countdown;
        o.loadDelay = 0.2f;
        o.fillRate = 1;
    }
    /// Closes the not-enough popups a shortage opened, as the player would.
    void CloseShortagePopups() {
        for (auto* p : engine::FindObjectsOfType<UINotEnoughCoin>()) p->ClickExit();
        g.s.h.AdvanceSeconds(1);
    }
    CoinManager& Wallet() { return *CoinManager::Instance(); }
    void SetWallet(int coins, int gems) {
        Wallet().PurchaseCoin(coins - Wallet().coin());
        Wallet().PurchaseGem(gems - Wallet().Gem(), false);
    }
    /// Opens a screen on top, as the menu does, and lets its popup finish showing.
    void Open(SceneName scene, float timeScale = 1) {
        engine::Time::timeScale = timeScale;
        ASSERT_TRUE(Manager::OpenOnTop(scene, true));
        ASSERT_TRUE(g.RunUntilLoaded(Name(scene)));
        g.s.h.AdvanceSeconds(1.5);
        EXPECT_FALSE(Manager::IsWaiting()) << "the screen hides the waiting overlay once shown";
    }
    template <class T>
    static T* Only() {
        auto all = engine::FindObjectsOfType<T>();
        return all.size() == 1 ? all[0] : nullptr;
    }
    static Achievement* Row(AchievementID id) {
        for (auto* a : engine::FindObjectsOfType<Achievement>())
            if (a->ID == id) return a;
        return nullptr;
    }
    static bool Blocked(UIButton* b) { return !b->btn->interactable; }
    void Press(engine::Component* c) {
        ASSERT_TRUE(engine::ScriptedUI::Click(c));
        g.s.h.Step(2);
    }
};
}  // namespace

TEST(AchievementDefinitions, LevelsFromTheTwoTexts) {
    testkit::LogCapture log;
    struct Case {
        AchievementType type;
        const char *targets, *rewards;
        std::vector<int> expectTargets;
        const char* lastNumeral;
    } cases[] = {
        {AchievementType::Warrior, "10-50", "5-20", {10, 50}, "II"},
        {AchievementType::Warrior, " 10 - 50 ", "5-20-30", {10, 50}, "II"},
        {AchievementType::Warrior, "1-2-3-4-5-6-7-8-9-10-11", "1-1-1-1-1-1-1-1-1-1-1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Null"},
        {AchievementType::Perfection, "31-21", "10-20", {31, 21}, "II"},
        {AchievementType::Warrior, "10-50", "5", {}, nullptr},         // fewer rewards than targets
        {AchievementType::Warrior, "10-x", "5-20", {}, nullptr},       // not a number
        {AchievementType::Warrior, "10-+-5", "5-20-1", {}, nullptr},   // not a number
        {AchievementType::Perfection, "61", "5", {}, nullptr},         // no map 6 in the names
        {AchievementType::Perfection, "35", "5", {}, nullptr},         // no difficulty 5
        {AchievementType::Perfection, "123", "5", {}, nullptr},        // not two digits
        {AchievementType::Perfection, "3", "5", {}, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.targets) + " / " + c.rewards);
        AchievementConfig config;
        config.achievementType = c.type;
        config.stringValue = c.targets;
        config.strinReward = c.rewards;
        EXPECT_EQ(config.GetValue("test"), c.lastNumeral != nullptr);
        std::vector<int> targets;
        for (auto& l : config.listTarget_Reward) targets.push_back(l.target);
        EXPECT_EQ(targets, c.expectTargets);
        if (c.lastNumeral) {
            EXPECT_EQ(config.listTarget_Reward.back().IndexRoman, c.lastNumeral);
        }
    }
    EXPECT_EQ(AchievementConfig::PerfectionText(21), "BLOODY ARENA mode Normal");
    EXPECT_EQ(AchievementConfig::PerfectionText(54), "CHEMICAL FACTORY mode Nightmare");
    EXPECT_EQ(AchievementConfig::intToXL(0), "Null");
    EXPECT_EQ(AchievementConfig::intToXL(10), "X");
}

TEST(AchievementDefinitions, EveryShippedDefinitionLoads) {
    testkit::GameHarness h;
    std::set<AchievementType> types;
    for (int i = 1; i <= 10; ++i) {
        auto config = AchievementConfig::Load(AchievementID(i));
        ASSERT_TRUE(config) << "A" << i;
        EXPECT_EQ(int(config->ID), i);
        EXPECT_FALSE(config->AchievementName.empty());
        types.insert(config->achievementType);
    }
    EXPECT_EQ(types.size(), 10u) << "one definition per counter";
}

TEST_F(Screens, AchievementRowsFillClaimOnceAndMoveToTheNextLevel) {
    SetWallet(0, 0);
    AchievementData::SetCurrentValue(AchievementType::Warrior, "", 12);
    // Perfection at its second level: map 2 at Normal.
    AchievementData::SetCurrentLevel(AchievementType::Perfection, 1);
    AchievementData::SetCurrentValue(AchievementType::Perfection, "21", 9);
    Open(SceneName::Achievement, 0);  // the show waits on real time: it opens while the game is paused
    EXPECT_EQ(engine::FindObjectsOfType<Achievement>().size(), 10u);
    auto* warrior = Row(AchievementID::A1);
    ASSERT_TRUE(warrior);
    EXPECT_EQ(warrior->textName->text, "Warrior I");
    EXPECT_EQ(warrior->textProcess->text, "100%");
    EXPECT_TRUE(warrior->bClaimed);
    EXPECT_FALSE(Blocked(warrior->btnClaim.get()));
    auto* perfection = Row(AchievementID::A2);
    EXPECT_EQ(perfection->textSub->text, "Earn every star of BLOODY ARENA mode Normal");
    EXPECT_EQ(perfection->textProcess->text, "20%");  // 9 of 45
    EXPECT_TRUE(Blocked(perfection->btnClaim.get()));
    auto* unlock = Row(AchievementID::A6);
    EXPECT_EQ(unlock->textProcess->text, "0%");
    EXPECT_TRUE(Blocked(unlock->btnClaim.get()));

    Press(warrior->btnClaim.get());
    Press(warrior->btnClaim.get());  // a second press finds level II not complete
    EXPECT_EQ(Wallet().Gem(), 5);
    EXPECT_EQ(GameData::UserVip(), 0) << "claimed gems do not count toward VIP";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AchievementData_GetClaimAchievementWarrior_0", 0), 1);
    EXPECT_EQ(AchievementData::GetCurrentLevel(AchievementType::Warrior), 1);
    EXPECT_EQ(warrior->textName->text, "Warrior II");
    EXPECT_EQ(warrior->textProcess->text, "24%");
    EXPECT_TRUE(Blocked(warrior->btnClaim.get()));

    // Closing unloads the screen; opening it again builds one set of rows.
    ASSERT_TRUE(engine::ScriptedUI::Click(ShellGame::Find("BtnClose")));
    g.s.h.AdvanceSeconds(1.5);
    EXPECT_FALSE(ShellGame::Loaded("Achievement"));
    Open(SceneName::Achievement);
    EXPECT_EQ(engine::FindObjectsOfType<Achievement>().size(), 10u);
    EXPECT_EQ(Row(AchievementID::A1)->textName->text, "Warrior II");
}

TEST_F(Screens, TheLastLevelPaysOnceAndThenShowsItsFinishedMarker) {
    SetWallet(0, 0);
    auto config = AchievementConfig::Load(AchievementID::A7);
    int last = int(config->listTarget_Reward.size()) - 1;
    AchievementData::SetCurrentLevel(AchievementType::NewPlayer, last);
    AchievementData::SetCurrentValue(AchievementType::NewPlayer, "", 5);
    Open(SceneName::Achievement, 0.5f);
    auto* row = Row(AchievementID::A7);
    ASSERT_TRUE(row->bClaimed);
    EXPECT_TRUE(row->btnClaim->gameObject()->activeSelf());
    EXPECT_FALSE(row->rectDone->activeSelf());
    // The row is below the five in view: a press there reaches nothing until the list shows it.
    Press(row->btnClaim.get());
    EXPECT_EQ(Wallet().Gem(), 0);
    engine::FindObjectOfType<AchievementCantro>()->ShowRow(row);
    g.s.h.Step(2);
    Press(row->btnClaim.get());
    EXPECT_EQ(Wallet().Gem(), config->listTarget_Reward.back().reward);
    EXPECT_FALSE(row->btnClaim->gameObject()->activeSelf());
    EXPECT_TRUE(row->rectDone->activeSelf());
    engine::SceneManager::UnloadSceneAsync("Achievement");
    g.s.h.Step(2);
    Open(SceneName::Achievement);
    row = Row(AchievementID::A7);
    EXPECT_FALSE(row->btnClaim->gameObject()->activeSelf());
    EXPECT_TRUE(row->rectDone->activeSelf());
    EXPECT_EQ(Wallet().Gem(), config->listTarget_Reward.back().reward);
}

TEST_F(Screens, TheAchievementListDragsSettlesOnAWholeRowInGameTimeAndItsBarFollowsBothWays) {
    Open(SceneName::Achievement, 0);
    auto* screen = engine::FindObjectOfType<AchievementCantro>();
    ASSERT_TRUE(screen && screen->list);
    ScrollViewCantro* list = screen->list.get();
    engine::RectTransform* rows = list->container.get();
    engine::Scrollbar* bar = list->scrollBar.get();
    ASSERT_TRUE(rows && bar);
    EXPECT_EQ(list->numberSteps, 6) << "ten rows, five in view";
    EXPECT_FLOAT_EQ(list->max, 5 * list->rangeY);
    const float px = engine::RectTransform::Of(list)->ScaleFactor();  // screen pixels per canvas unit
    auto drag = [&](float units) {
        ASSERT_TRUE(engine::ScriptedUI::Drag(list->gameObject(), {0, units * px}, 6));
        g.s.h.Step(8);
    };
    // A drag of about two rows, let go while the game is paused: the list stays where it was let go.
    drag(2 * list->rangeY - 30);
    const float released = rows->anchoredPosition.y;
    EXPECT_GT(released, 1.5f * list->rangeY);
    EXPECT_LT(released, 2.f * list->rangeY);
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(rows->anchoredPosition.y, released) << "the settling counts game time";
    // Running again, it settles on the second row; the bar shows where.
    engine::Time::timeScale = 0.5f;
    g.s.h.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 2 * list->rangeY);
    EXPECT_NEAR(bar->value(), 0.4f, 1e-4f);
    // Beyond the last step it is held there; a short pull back from the top stays where it is let go.
    engine::Time::timeScale = 1;
    drag(20 * list->rangeY);
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(rows->anchoredPosition.y, list->max);
    EXPECT_NEAR(bar->value(), 1, 1e-4f);
    drag(-20 * list->rangeY);
    EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 0);
    drag(list->rangeY / 3);
    const float small = rows->anchoredPosition.y;
    EXPECT_GT(small, 0);
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(rows->anchoredPosition.y, small);
    // The bar, dragged down to its end, scrolls the list to its end; held, its handle grows a little and sinks,
    // and let go it is back to its size and place.
    engine::RectTransform* handle = bar->handleRect.get();
    const engine::Vec2 scale = handle->transform()->LocalScale();
    engine::Input::InjectPointerDown(engine::ScriptedUI::CenterOf(handle->gameObject()));
    g.s.h.Step(2);
    EXPECT_NEAR(handle->transform()->LocalScale().y, scale.y + 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(handle->transform()->LocalScale().x, scale.x);
    const engine::Vec2 at = engine::ScriptedUI::CenterOf(handle->gameObject());
    engine::Input::InjectPointerUp(at);
    g.s.h.Step(2);
    EXPECT_EQ(handle->transform()->LocalScale(), scale);
    ASSERT_TRUE(engine::ScriptedUI::Drag(handle->gameObject(), {0, -2000}, 6));
    g.s.h.Step(8);
    EXPECT_FLOAT_EQ(rows->anchoredPosition.y, list->max);
    EXPECT_EQ(handle->transform()->LocalScale(), scale);
    g.s.Snapshot("achievements_scrolled");
}

TEST(AchievementList, TheScreenReadsWellAtEachSize) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ShellGame g(w, h);
        ASSERT_TRUE(Manager::OpenOnTop(SceneName::Achievement, true));
        ASSERT_TRUE(g.RunUntilLoaded("Achievement"));
        g.s.h.AdvanceSeconds(1.5);
        // Rows scrolled out of the list's window are masked away: only what shows counts.
        std::string problems;
        for (auto& p : testkit::LayoutProblems({float(w), float(h)}))
            if (p.find("AchievementCanvas/") != std::string::npos &&
                !(p.find("/List/Viewport/") != std::string::npos && p.find("leaves the window") != std::string::npos))
                problems += p + "\n";
        EXPECT_EQ(problems, "");
        g.s.Snapshot("achievements_" + std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST_F(Screens, ExchangeGivesItsFirstBonusOnceAndNeedsTheGems) {
    SetWallet(0, 15);
    Open(SceneName::InApp);
    EXPECT_TRUE(BadLogic::bInShop);
    auto options = engine::FindObjectsOfType<ButtonGetCoinInApp>();
    ASSERT_GE(options.size(), 1u);
    ButtonGetCoinInApp* first = nullptr;
    for (auto* o : options)
        if (o->index == 0) first = o;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textCoinGet->text, "1,000");
    EXPECT_EQ(first->textValueBonus->text, "+200");
    EXPECT_EQ(first->textRateBonus->text, "20%");
    EXPECT_TRUE(first->rect1St->activeSelf());
    Press(first->btnGetCoin.get());
    EXPECT_EQ(Wallet().coin(), 1200);
    EXPECT_EQ(Wallet().Gem(), 5);
    EXPECT_FALSE(first->rect1St->activeSelf());
    EXPECT_FALSE(first->rectBonus->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstPurchase_PurchaseGold_0", 0), 1);
    // Short of gems now: nothing moves, the wallet tells of the shortage.
    Press(first->btnGetCoin.get());
    EXPECT_EQ(Wallet().coin(), 1200);
    EXPECT_EQ(Wallet().Gem(), 5);
    EXPECT_EQ(shortages.size(), 1u);
    CloseShortagePopups();
    Wallet().PurchaseGem(5, false);  // exactly the price
    Press(first->btnGetCoin.get());
    EXPECT_EQ(Wallet().coin(), 2200) << "the second exchange has no bonus";
    EXPECT_EQ(Wallet().Gem(), 0);
    // Closing clears the shop flag.
    ASSERT_TRUE(engine::ScriptedUI::Click(ShellGame::Find("BtnExit")));
    g.s.h.AdvanceSeconds(1.5);
    EXPECT_FALSE(ShellGame::Loaded("InApp"));
    EXPECT_FALSE(BadLogic::bInShop);
}

TEST_F(Screens, ItemCellsSellForCoinsOrAVideo) {
    Ads(engine::AdOutcome::Watched, 1);
    SetWallet(499, 0);
    GameData::SetItemCount(ItemType::Shield, 1);
    Open(SceneName::InApp);
    BuyBoot* shield = nullptr;
    for (auto* c : engine::FindObjectsOfType<BuyBoot>())
        if (c->bootType == ItemType::Shield) shield = c;
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->textPrice->text, "500");
    Press(shield->btnCoin.get());
    EXPECT_EQ(Wallet().coin(), 499);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 1);
    EXPECT_EQ(shortages.size(), 1u);
    CloseShortagePopups();
    Wallet().PurchaseCoin(1);
    Press(shield->btnCoin.get());
    EXPECT_EQ(Wallet().coin(), 0);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 2);
    EXPECT_EQ(shield->textCount->text, "2");
    g.s.h.AdvanceSeconds(0.6);

    // By video at time scale 0: the item comes with the watched video, the price shows 0 until the reset.
    engine::Time::timeScale = 0;
    g.s.h.AdvanceSeconds(1);
    ASSERT_FALSE(shield->btnVideo->bBlock);
    Press(shield->btnVideo.get());
    EXPECT_TRUE(shield->btnCoin->bBlock);
    for (int f = 0; f < 600 && GameData::GetItemCount(ItemType::Shield) == 2; ++f) g.s.h.Step();
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 3);
    EXPECT_EQ(shield->textPrice->text, "0");
    g.s.h.AdvanceSeconds(0.6);
    EXPECT_EQ(shield->textPrice->text, "500");
    EXPECT_EQ(shield->textCountVideo->text, "1");
    EXPECT_FALSE(shield->btnCoin->bBlock);
    engine::Time::timeScale = 1;
}

TEST_F(Screens, AnUnwatchedOrRefusedVideoReleasesTheCellAndPaysNothing) {
    Ads(engine::AdOutcome::Skipped, 1);
    SetWallet(0, 0);
    GameData::SetItemCount(ItemType::Health, 1);
    Open(SceneName::InApp);
    BuyBoot* health = nullptr;
    for (auto* c : engine::FindObjectsOfType<BuyBoot>())
        if (c->bootType == ItemType::Health) health = c;
    g.s.h.AdvanceSeconds(0.5);
    ASSERT_FALSE(health->btnVideo->bBlock);
    Press(health->btnVideo.get());
    g.s.h.AdvanceSeconds(2);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 1);
    EXPECT_FALSE(health->btnCoin->bBlock);
    // A request while another is pending is refused by the ads service: the cell does not stay blocked.
    auto* ads = AllInOne::Instance();
    g.s.h.AdvanceSeconds(1);
    ads->ShowVideoReward([](bool) {}, "other", 1);
    health->ShowVideo();
    EXPECT_FALSE(health->btnCoin->bBlock);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 1);
}

TEST_F(Screens, DailyVideoButtonsStopAtTheirLimitUntilTheNextDay) {
    Ads(engine::AdOutcome::Watched, 0.5f);
    SetWallet(0, 0);
    Open(SceneName::InApp);
    auto find = [](TypeReward t) {
        for (auto* v : engine::FindObjectsOfType<RewardVideo>())
            if (v->typeReward == t) return v;
        return static_cast<RewardVideo*>(nullptr);
    };
    auto* gold = find(TypeReward::Gold);
    auto* gem = find(TypeReward::Gem);
    ASSERT_TRUE(gold && gem);
    EXPECT_EQ(gold->textCountVideo->text, "5");
    EXPECT_EQ(gem->textCountVideo->text, "1");
    for (int i = 0; i < 5; ++i) {
        g.s.h.AdvanceSeconds(1);
        ASSERT_TRUE(gold->btn->interactable) << "video " << i + 1;
        Press(gold->btn.get());
        g.s.h.AdvanceSeconds(1.5);
    }
    EXPECT_EQ(Wallet().coin(), 2500);
    EXPECT_EQ(gold->textCountVideo->text, "0");
    EXPECT_TRUE(gold->rectLock->activeSelf());
    g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(gold->btn->interactable);
    Press(gem->btn.get());
    g.s.h.AdvanceSeconds(1.5);
    EXPECT_EQ(Wallet().Gem(), 5);

    // Reopened the same day: both stay locked and show none left.
    engine::SceneManager::UnloadSceneAsync("InApp");
    g.s.h.Step(2);
    Open(SceneName::InApp);
    gold = find(TypeReward::Gold);
    gem = find(TypeReward::Gem);
    EXPECT_EQ(gold->textCountVideo->text, "0");
    EXPECT_EQ(gem->textCountVideo->text, "0");
    g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(gold->btn->interactable);
    EXPECT_FALSE(gem->btn->interactable);

    // The next day's reset frees both.
    GameData::ResetAllRewardVideo();
    engine::SceneManager::UnloadSceneAsync("InApp");
    g.s.h.Step(2);
    Open(SceneName::InApp);
    g.s.h.AdvanceSeconds(1);
    EXPECT_TRUE(find(TypeReward::Gold)->btn->interactable);
    EXPECT_TRUE(find(TypeReward::Gem)->btn->interactable);
    EXPECT_EQ(find(TypeReward::Gem)->textCountVideo->text, "1");
}

TEST_F(Screens, StaminaPacksShowTheirBonusAndTakeTheirGems) {
    SetWallet(0, 60);
    struct Case {
        int stamina, price, rate;
        const char *value, *bonus, *rateText;
    } cases[] = {{100, 50, 20, "100", " + 20", "Bonus 20%"}, {100, 50, 0, "100", " + 0", "Bonus 0%"}, {1500, 5, 10, "1,500", " + 150", "Bonus 10%"}};
    for (auto& c : cases) {
        auto* go = engine::GameObject::Create("Pack");
        auto* pack = go->AddComponent<Stamina>();
        auto* bonus = engine::GameObject::Create("Bonus");
        pack->rectBonus = bonus;
        pack->textValue = engine::UIBuilder::CreateText("Value", nullptr, "");
        pack->textValueBonus = engine::UIBuilder::CreateText("Bonus", nullptr, "");
        pack->textRateBonus = engine::UIBuilder::CreateText("Rate", nullptr, "");
        pack->textStamina = engine::UIBuilder::CreateText("Stamina", nullptr, "");
        pack->Setup(c.stamina, c.price, 7, c.rate);
        EXPECT_EQ(pack->textStamina->text, c.value);
        EXPECT_EQ(pack->textValueBonus->text, c.bonus);
        EXPECT_EQ(pack->textRateBonus->text, c.rateText);
        EXPECT_TRUE(bonus->activeSelf());
    }
    // From the menu's plus button: the screen shows the packs, each buy button pressable.
    ASSERT_TRUE(Manager::OpenOnTop(SceneName::Stamina, false));
    ASSERT_TRUE(g.RunUntilLoaded("Stamina"));
    g.s.h.AdvanceSeconds(1);
    std::vector<Stamina*> packs;
    for (auto* p : engine::FindObjectsOfType<Stamina>())
        if (p->btnBuy) packs.push_back(p);
    ASSERT_EQ(packs.size(), 3u);
    Stamina* pack = nullptr;  // the 100 stamina pack for 50 gems
    for (auto* p : packs) {
        EXPECT_FALSE(Blocked(p->btnBuy.get()));
        if (p->iStamina == 100 && p->iPrice == 50) pack = p;
    }
    ASSERT_TRUE(pack);
    ASSERT_TRUE(pack->rectBonus && pack->secondBonus);
    EXPECT_TRUE(pack->rectBonus->activeSelf());
    const int stamina = GameData::Stamina();
    // The first buy, through the button as the player presses it: 60 gems leave 10, the bonus display goes.
    Press(pack->btnBuy.get());
    EXPECT_EQ(Wallet().Gem(), 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstPurchase_Stamina_" + std::to_string(pack->indexBtn), 0), 1);
    EXPECT_FALSE(pack->rectBonus->activeSelf());
    EXPECT_FALSE(pack->secondBonus->activeSelf());
    EXPECT_EQ(pack->textStamina->text, "100");
    EXPECT_TRUE(shortages.empty());
    // Short of the price: nothing taken, the wallet's shortage posted.
    pack->ClickBuy();
    EXPECT_EQ(Wallet().Gem(), 10);
    EXPECT_EQ(shortages.size(), 1u);
    CloseShortagePopups();
    // Spending to exactly 0, and a second buy changes no display.
    SetWallet(0, 50);
    pack->ClickBuy();
    EXPECT_EQ(Wallet().Gem(), 0);
    EXPECT_FALSE(pack->rectBonus->activeSelf());
    EXPECT_EQ(GameData::Stamina(), stamina) << "no stamina is credited";
    // A new screen shows the used bonus as gone.
    const int index = pack->indexBtn;
    engine::SceneManager::UnloadSceneAsync("Stamina");
    g.s.h.Step(2);
    ASSERT_TRUE(Manager::OpenOnTop(SceneName::Stamina, false));
    ASSERT_TRUE(g.RunUntilLoaded("Stamina"));
    g.s.h.AdvanceSeconds(1);
    int seen = 0;
    for (auto* p : engine::FindObjectsOfType<Stamina>()) {
        if (!p->btnBuy || p->indexBtn != index) continue;
        ++seen;
        EXPECT_TRUE(p->b1stPurchase);
        EXPECT_FALSE(p->rectBonus->activeSelf());
    }
    EXPECT_EQ(seen, 1);
    // The not-enough popup leads to the same screen.
    engine::SceneManager::UnloadSceneAsync("Stamina");
    g.s.h.Step(2);
    Manager::NotEnoughStamina("Stamina 0/20");
    g.s.h.AdvanceSeconds(1);
    auto* popup = Only<UINotEnoughStamina>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->textCurrent->text, "Stamina 0/20");
    popup->ClickBuyMore();
    EXPECT_TRUE(g.RunUntilLoaded("Stamina"));
    g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(Manager::IsWaiting());
    EXPECT_TRUE(engine::FindObjectsOfType<UINotEnoughStamina>().empty()) << "the closed popup destroys itself";
}
