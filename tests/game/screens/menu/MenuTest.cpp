// The main menu: its layout at two screen sizes, the campaign road through the loading scene, screens not in
// this build, the settings screen on top, the one-shot jumps of result screens and the slide-out panel.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/core/BadLogic.h"
#include "game/screens/menu/NewUICantro.h"
#include "game/screens/tutorial/TutorialFight.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

TEST(Menu, FromTheLoadingSceneTheMenuIsLaidOutWithinTheScreenAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        ShellGame g(w, h);
        g.LaunchToMenu();
        auto* ui = engine::FindObjectOfType<MenuUI>();
        ASSERT_TRUE(ui);
        std::vector<engine::Rect> rects;
        for (auto* b :
             {ui->btnCampaign.get(), ui->btnSurvial.get(), ui->btnArena.get(), ui->btnShop.get(), ui->btnMission.get(),
              ui->ubtnAchievement.get(), ui->ubtnReward.get(), ui->ubtnRank.get(), ui->ubtnSpin.get(), ui->ubtnSeting.get()}) {
            ASSERT_TRUE(b);
            engine::Rect r = engine::RectTransform::Of(b)->ScreenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, float(w));
            EXPECT_LE(r.y + r.h, float(h));
            for (const engine::Rect& o : rects)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << b->gameObject()->name;
            rects.push_back(r);
        }
        g.s.Snapshot("menu_" + std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST(Menu, CampaignOpensTheFightThroughTheLoadingSceneWhenTheHeroMayFight) {
    for (bool mayFight : {false, true}) {
        SCOPED_TRACE(mayFight);
        ShellGame g;
        g.LaunchToMenu();
        int asked = 0;
        MenuUI::CheckFight = [&](std::function<void(bool)> answer) {
            ++asked;
            answer(mayFight);
        };
        g.Click(ShellGame::Find("BtnCampaign"));
        EXPECT_EQ(asked, 1);
        if (!mayFight) {
            EXPECT_EQ(ShellGame::Active(), "Menu");
            continue;
        }
        EXPECT_EQ(ShellGame::Active(), "Preload");
        EXPECT_EQ(CacheScene::indexScene, int(SceneName::Main));
        EXPECT_TRUE(g.RunUntilActive("Main", 2));
    }
}

TEST(Menu, ScreensNotInThisBuildLeaveNoWaitingOverlayAndSettingsOpenOnTop) {
    ShellGame g;
    g.LaunchToMenu();
    for (const char* button : {"BtnMission"}) {
        SCOPED_TRACE(button);
        g.Click(ShellGame::Find(button));
        EXPECT_FALSE(Manager::IsWaiting());
        EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    }
    // The screens of this build open on top of the menu and take the waiting overlay away once shown.
    for (auto [button, scene] : {std::pair{"BtnShop", "InApp"}, std::pair{"BtnPlusCoin", "InApp"},
                                 std::pair{"BtnAchievement", "Achievement"}, std::pair{"BtnPlusStamina", "Stamina"},
                                 std::pair{"BtnReward", "Video"}}) {
        SCOPED_TRACE(button);
        g.Click(ShellGame::Find(button));
        ASSERT_TRUE(g.RunUntilLoaded(scene, 1));
        g.s.h.AdvanceSeconds(1);
        EXPECT_FALSE(Manager::IsWaiting());
        EXPECT_TRUE(ShellGame::Loaded("Menu"));
        engine::SceneManager::UnloadSceneAsync(scene);
        g.s.h.Step(2);
    }
    // The lucky wheel opens over the menu as a popup and takes the overlay away once shown.
    g.Click(ShellGame::Find("BtnSpin"));
    g.s.h.AdvanceSeconds(1);
    EXPECT_TRUE(engine::GameObject::Find("UISpin"));
    EXPECT_FALSE(Manager::IsWaiting());
    g.Click(ShellGame::Find("BtnExit"));
    g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(engine::GameObject::Find("UISpin"));
    g.Click(ShellGame::Find("BtnSetting"));
    ASSERT_TRUE(g.RunUntilLoaded("Setting", 1));
    EXPECT_TRUE(ShellGame::Loaded("Menu"));
    g.s.h.Step(2);
    EXPECT_FALSE(Manager::IsWaiting());  // the settings screen hid it
}

TEST(Menu, ResultScreenJumpsRunHalfASecondOfGameTimeAfterTheMenuStarts) {
    ShellGame g;
    int upgrades = 0;
    testkit::ScopedScene upgrade("Upgrade", -1, [&] { ++upgrades; });
    TutorialData::SetbCompleteFight(true);
    BadLogic::bUpgrade = true;
    BadLogic::bSurvivalReady = true;  // both set: only the upgrade jump runs
    g.LaunchToMenu();
    EXPECT_TRUE(Manager::IsWaiting());
    EXPECT_FALSE(BadLogic::bUpgrade);
    EXPECT_TRUE(BadLogic::bToUpgrade);
    EXPECT_TRUE(BadLogic::bSurvivalReady);
    engine::Time::timeScale = 0;  // game time: a paused menu holds the jump
    g.s.h.AdvanceSeconds(1);
    EXPECT_EQ(upgrades, 0);
    engine::Time::timeScale = 1;
    g.s.h.AdvanceSeconds(0.6);
    EXPECT_EQ(upgrades, 1);
}

TEST(Menu, ThePanelComesOutOnTheMenusOfferUnlessTheFightTutorialIsPending) {
    {
        ShellGame g;
        TutorialData::SetbCompleteFight(true);
        g.LaunchToMenu();
        g.s.h.AdvanceSeconds(0.5);
        auto* panel = engine::FindObjectOfType<NewUICantro>();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->bShow);
        EXPECT_TRUE(panel->anim->gameObject()->activeSelf());
    }
    ShellGame g;
    g.LaunchToMenu(false);
    EXPECT_TRUE(engine::GameObject::Find("TutorialFight"));
    ASSERT_TRUE(UITutorialFight::Instance());
    UITutorialFight::Instance()->OnSkip();  // the panel below is what this case looks at
    auto* panel = engine::FindObjectOfType<NewUICantro>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->bShow);  // the menu's own offer was skipped this time ...
    EXPECT_TRUE(BadLogic::bShowSetting);
    panel->AutoShow();  // ... and the next one brings the panel out
    EXPECT_TRUE(panel->bShow);
    // The panel moves in real time, also while the game is paused.
    BadLogic::PAUSE();
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(panel->anim->enabled);  // arrived: the animator stops
    EXPECT_TRUE(panel->anim->gameObject()->activeSelf());
    panel->Hide();
    panel->Hide();
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(panel->anim->gameObject()->activeSelf());
    EXPECT_FALSE(panel->btnHide->interactable);
    EXPECT_TRUE(panel->btnShow->interactable);
}

TEST(Menu, ArenaAndMissionsLookLockedAndSaySoForTwoRealSeconds) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        ShellGame g;
        g.LaunchToMenu();
        auto* ui = engine::FindObjectOfType<MenuUI>();
        ASSERT_TRUE(ui && ui->textLocked);
        for (auto* b : {ui->btnArena.get(), ui->btnMission.get()}) {
            auto* mark = b->transform()->Find("Locked");
            ASSERT_TRUE(mark) << b->gameObject()->name;
            EXPECT_TRUE(mark->gameObject()->activeInHierarchy());
        }
        engine::Time::timeScale = scale;
        g.Click(ShellGame::Find("BtnArena"));
        EXPECT_TRUE(ui->textLocked->gameObject()->activeInHierarchy());
        EXPECT_EQ(ui->textLocked->text, "ARENA is locked for now");
        g.s.h.AdvanceSeconds(1.5);
        // A second press replaces the note; the first one's timer does not hide it early.
        g.Click(ShellGame::Find("BtnMission"));
        g.s.h.AdvanceSeconds(1);
        EXPECT_TRUE(ui->textLocked->gameObject()->activeInHierarchy());
        EXPECT_EQ(ui->textLocked->text, "MISSIONS is locked for now");
        g.s.h.AdvanceSeconds(1.2);
        EXPECT_FALSE(ui->textLocked->gameObject()->activeInHierarchy());
        EXPECT_EQ(ShellGame::Active(), "Menu");
        engine::Time::timeScale = 1;
    }
}
