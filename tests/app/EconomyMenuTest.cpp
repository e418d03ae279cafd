// The economy on the running menu: a win's coins roll up on the menu counter, a shortage opens the not-enough
// popup whose shop button asks for the shop scene (logged while the shop is not in this build), the VIP badge
// opens the VIP screen; and the bot looks at the VIP screen from the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/vip/VipScreen.h"
#include "game/shell/core/TaskUtil.h"
#include "game/screens/menu/MenuUI.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;

TEST(EconomyMenu, WinCoinsRollUpShortageOpensTheShopAndTheBadgeOpensVip) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    SetupGame(h.world());
    TaskUtil::SetInt("COIN", 1000);
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.AdvanceSeconds(1);
    auto* menu = engine::FindObjectOfType<MenuUI>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->textCoin->text, "1,000");

    // Away to a fight that pays 125 coins, and back: the menu counter rolls up from what it showed.
    engine::SceneManager::LoadScene(Name(SceneName::Preload));
    h.Step();
    CoinManager::Instance()->PurchaseCoin(125);
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step(3);
    menu = engine::FindObjectOfType<MenuUI>();
    ASSERT_TRUE(menu);
    const std::string rolling = menu->textCoin->text;
    EXPECT_EQ(rolling.find(','), std::string::npos) << "rolling in plain digits: " << rolling;
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(menu->textCoin->text, "1,125");
    EXPECT_TRUE(log.Has("Coin_1125"));

    // A shortage: the popup, and its shop button asks for the shop.
    EXPECT_FALSE(CoinManager::Instance()->CheckCoin(5000));
    h.Step();
    auto popups = engine::FindObjectsOfType<UINotEnoughCoin>(true);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->textCoinNeed->text, "+3,875");
    h.AdvanceSeconds(0.4);
    popups[0]->btnYes->Click();
    h.AdvanceSeconds(0.5);
    EXPECT_TRUE(engine::SceneManager::IsRegistered(Name(SceneName::InApp)) || log.Has("InApp")) << log.Text();
    EXPECT_TRUE(engine::FindObjectsOfType<UINotEnoughCoin>(true).empty());

    // The VIP badge opens the VIP screen over the menu; closing it leaves the menu.
    auto* badge = engine::GameObject::Find("BtnVip");
    ASSERT_TRUE(badge);
    badge->GetComponent<UIButton>()->Click();
    h.AdvanceSeconds(0.5);
    auto* screen = engine::FindObjectOfType<VipScreen>();
    ASSERT_TRUE(screen);
    screen->Close();
    h.AdvanceSeconds(0.3);
    EXPECT_EQ(engine::FindObjectOfType<VipScreen>(), nullptr);
    EXPECT_TRUE(engine::FindObjectOfType<MenuUI>());
}

TEST(EconomyMenu, TheBotLooksAtTheVipScreenFromTheMenu) {
    testkit::TempDir dir;
    engine::AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = 240;
    o.dataDir = dir.path;
    o.scene = Name(SceneName::Menu);
    AutoPlay::bEnabled = true;
    const int code = engine::App::Run(o, SetupGame, Name(SceneName::Menu));
    AutoPlay::bEnabled = false;
    EXPECT_EQ(code, 0);
    std::ifstream in(dir.path + "/log.txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string logText = text.str();
    const auto visit = logText.find("bot: visits the VIP screen");
    ASSERT_NE(visit, std::string::npos) << logText.substr(logText.size() > 3000 ? logText.size() - 3000 : 0);
    EXPECT_NE(logText.find("scene Vip", visit), std::string::npos);
    EXPECT_NE(logText.find("bot: drags the VIP cards", visit), std::string::npos);
    EXPECT_NE(logText.find("scene \"Vip\" unloaded", visit), std::string::npos);
}
