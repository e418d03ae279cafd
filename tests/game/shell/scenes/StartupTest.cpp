// Start-up and scene changes: the choice of the first scene, the update popup's hold, the due interstitial,
// the time scale across a change, and the persistent services from the first frame on every start path.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/scenes/SplashControl.h"
#include "game/shell/scenes/UILoadingCantro.h"
#include "game/shell/uikit/PopupManager.h"
#include "support/LogCapture.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

TEST(Startup, ColdStartRoutesByTutorialUpdateAnswerAndRemoteVersion) {
    struct Case {
        const char* what;
        bool tutorialPending, updateAnswered, newerVersion;
        const char* expected;
        bool held;  // the menu waits for the update popup's answer
    } cases[] = {
        {"first launch, whatever the update state", true, false, true, "Main", false},
        {"later launch", false, false, false, "Menu", false},
        {"update answered today", false, true, true, "Menu", false},
        {"newer version announced", false, false, true, "Menu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellGame g;
        // The flags and hooks go in before LoadScene, because the choice depends on them.
        TutorialData::SetbStartTutorial(c.tutorialPending);
        GameData::SetCheckUpdate(c.updateAnswered);
        PreloadManager::UpdateVersion = [&] { return c.newerVersion; };
        std::function<void(bool)> answer;
        PreloadManager::ShowUpdatePopup = [&](std::function<void(bool)> cb) {
            // Keeps the callback instead of answering, which leaves the menu held until the test
            // calls it.
            answer = cb;
            return true;
        };
        engine::SceneManager::LoadScene(FirstSceneName());
        g.s.h.AdvanceSeconds(0.85);  // the choice waits 0.9 s
        EXPECT_EQ(ShellGame::Active(), "Preload");
        // The total is now 2.85 s, well past the choice, so a scene that is still Preload is being
        // held and not merely slow.
        g.s.h.AdvanceSeconds(2);
        if (c.held) {
            EXPECT_EQ(ShellGame::Active(), "Preload");
            EXPECT_FALSE(ShellGame::Loaded("Menu"));
            ASSERT_TRUE(answer);
            // False is an answer too: it releases the menu within three frames.
            answer(false);
            g.s.h.Step(3);
        }
        EXPECT_EQ(ShellGame::Active(), c.expected);
        EXPECT_EQ(BadLogic::bTutorial, c.tutorialPending);
        // The callback is filled only when the popup was asked for. An empty one therefore proves
        // that no popup came, even on the first launch, where a newer version is announced.
        EXPECT_EQ(bool(answer), c.held);
    }
}

TEST(Startup, LoadingSceneLeavesTimeScaleOneAfterSlowMotionOrPause) {
    // Slow motion leaves a scale of 0.3 behind and a pause sets its own flag as well; the load has
    // to clear both.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "slow motion");
        ShellGame g;
        g.LaunchToMenu();
        if (paused)
            BadLogic::PAUSE();
        else
            engine::Time::timeScale = 0.3f;
        Manager::LoadScene(SceneName::Menu, true);
        // One frame is enough: the reset comes with the loading scene, not at its end.
        g.s.h.Step();
        EXPECT_EQ(ShellGame::Active(), "Preload");
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
        EXPECT_FALSE(BadLogic::bPause);
        // The 0.9 s choice counts real time: it comes at the same moment whatever the scale was.
        ASSERT_TRUE(g.RunUntilActive("Menu", 1.2));
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    }
}

TEST(Startup, DueInterstitialShowsOnceWithItsPlacementAndTheSceneWaitsForIt) {
    ShellGame g;
    g.LaunchToMenu();
    std::vector<std::pair<std::string, int>> shown;
    std::function<void(bool)> close;
    // Records each request and keeps its callback, so the advert counts as open until close is
    // called.
    PreloadManager::ShowAdmobFULL = [&](std::function<void(bool)> cb, const std::string& placement, int level) {
        shown.emplace_back(placement, level);
        close = cb;
    };
    PreloadManager::LevelPlay = [] { return 17; };
    CacheScene::bShowAds = true;
    CacheScene::whereInter = "win_next";
    Manager::LoadScene(SceneName::Menu, true);
    // Far beyond the 0.9 s choice, so the unanswered advert is what keeps Preload active.
    g.s.h.AdvanceSeconds(3);
    EXPECT_EQ(ShellGame::Active(), "Preload");  // the advert is still open
    ASSERT_EQ(shown.size(), 1u);
    // The placement comes from whereInter and the level from the LevelPlay hook.
    EXPECT_EQ(shown[0], (std::pair<std::string, int>{"win_next", 17}));
    // The flag is used up while the advert is still open, so the next scene change finds none due.
    EXPECT_FALSE(CacheScene::bShowAds);
    close(true);
    close(false);  // a second answer changes nothing
    ASSERT_TRUE(g.RunUntilActive("Menu", 1));
    EXPECT_EQ(shown.size(), 1u);
    // Without a due advert the next change shows none.
    Manager::LoadScene(SceneName::Menu, true);
    ASSERT_TRUE(g.RunUntilActive("Menu", 2));
    EXPECT_EQ(shown.size(), 1u);
}

TEST(Startup, AnInterstitialThatNeverAnswersTimesOutOnce) {
    ShellGame g;
    g.LaunchToMenu();
    std::function<void(bool)> late;
    PreloadManager::ShowAdmobFULL = [&](std::function<void(bool)> cb, const std::string&, int) { late = cb; };
    CacheScene::bShowAds = true;
    Manager::LoadScene(SceneName::Menu, true);
    // Stops half a second short of the latest moment, the choice delay plus the advert timeout.
    // The 1.5 s allowed below then reach one second beyond it.
    g.s.h.AdvanceSeconds(PreloadManager::kChooseDelay + PreloadManager::kAdTimeout - 0.5);
    EXPECT_EQ(ShellGame::Active(), "Preload");
    ASSERT_TRUE(g.RunUntilActive("Menu", 1.5));
    // Taken before the late answer, so a scene loaded by that answer would show as a difference.
    int loads = engine::SceneManager::sceneCount();
    late(true);  // the loading scene is gone: nothing happens
    g.s.h.Step(3);
    EXPECT_EQ(ShellGame::Active(), "Menu");
    EXPECT_EQ(engine::SceneManager::sceneCount(), loads);
}

TEST(Startup, PersistentServicesExistFromTheFirstFrameOnEveryStartPath) {
    // Preload is the normal cold start; Menu and Main are opened directly, without the loading
    // scene before them.
    for (const char* first : {"Preload", "Menu", "Main"}) {
        SCOPED_TRACE(first);
        ShellGame g;
        TutorialData::SetbStartTutorial(false);
        // Checked before this test loads a scene, so the services cannot depend on one.
        EXPECT_TRUE(Manager::HasInstance());
        EXPECT_TRUE(PopupManager::HasInstance());
        engine::SceneManager::LoadScene(first);
        g.s.h.Step();
        // A shortage before any toast was asked for still opens the popup.
        ASSERT_TRUE(CoinManager::Instance());
        // A million is more than the new profile holds, so the check fails, and the popup is
        // looked for one frame later.
        EXPECT_FALSE(CoinManager::Instance()->CheckCoin(1'000'000));
        g.s.h.Step();
        EXPECT_FALSE(engine::FindObjectsOfType<UINotEnoughCoin>(true).empty());
        // Started on a scene directly, the hand-over is as the loading scene would have left it.
        EXPECT_EQ(CacheScene::indexScene, std::string(first) == "Preload"
                                              ? PreloadManager::kColdStart
                                              : engine::SceneManager::GetSceneByName(first).buildIndex);
    }
}

TEST(Startup, VersionBookkeepingKeepsTheFirstVersionAndFlagsEachNewOne) {
    const std::string version = engine::Device::AppVersion();
    EXPECT_EQ(GameData::AppVersion(), version);
    struct Case {
        // An empty value stands for a first start: the current version is stored and flagged. An
        // equal value changes nothing. "0.9" is kept as the first version, while the running one
        // is still flagged as new.
        const char* late;  // "LateVersion" before the start
        const char* expectedLate;
        bool expectedSync;
    } cases[] = {{"", version.c_str(), true}, {version.c_str(), version.c_str(), false}, {"0.9", "0.9", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        testkit::GameHarness h;
        if (*c.late) GameData::SetLateVersion(c.late);
        PreloadManager::SyncVersion();
        EXPECT_EQ(GameData::LateVersion(), c.expectedLate);
        // The version is part of the key, so each version has a flag of its own, and a missing key
        // reads as 0, not flagged.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SyncDataMrk" + version, 0) != 0, c.expectedSync);
    }
}

TEST(Startup, TheLogNamesEverySceneAsItLoads) {
    // Created before the game so that it also catches what is logged during the start.
    testkit::LogCapture log;
    ShellGame g;
    g.LaunchToMenu();
    EXPECT_TRUE(log.Has("scene Preload"));
    EXPECT_TRUE(log.Has("scene Menu"));
    EXPECT_TRUE(log.Has("Load complete."));
}

TEST(Startup, TheSplashesEndOnceAndTheTipIsOneOfTheEight) {
    ShellGame g;
    TutorialData::SetbStartTutorial(false);
    engine::SceneManager::LoadScene(FirstSceneName());
    auto* control = engine::FindObjectOfType<SplashControl>();
    ASSERT_TRUE(control && control->p1 && control->p2);
    EXPECT_TRUE(control->p1->anim->enabled);
    // Long enough for both splashes to end, yet before the 0.9 s choice, so the loading scene and
    // its objects still exist.
    g.s.h.AdvanceSeconds(0.8);
    EXPECT_FALSE(control->p1->anim->enabled);
    EXPECT_FALSE(control->p2->anim->enabled);
    EXPECT_FALSE(control->p1->cb);  // the callback ran and is gone
    std::string tip = engine::FindObjectOfType<LoadingTip>()->textTip->text;
    // Asserted because substr(5) below cuts off exactly these five characters.
    ASSERT_EQ(tip.rfind("Tip: ", 0), 0u);
    EXPECT_NE(std::find(std::begin(LoadingText::Texts), std::end(LoadingText::Texts), tip.substr(5)),
              std::end(LoadingText::Texts));
}

TEST(Startup, ThroughTheAdsFacadeTheNextSceneOpensOnceTheInterstitialIsDone) {
    ShellGame g;  // the composition root's own hooks: the ads facade over the local ad stand-in
    g.LaunchToMenu();
    CacheScene::bShowAds = true;
    CacheScene::whereInter = "pause_tomenu";
    Manager::LoadScene(SceneName::Menu, true);
    g.s.h.Step();
    EXPECT_EQ(ShellGame::Active(), "Preload");
    EXPECT_TRUE(g.RunUntilActive("Menu", PreloadManager::kChooseDelay + PreloadManager::kAdTimeout));
    EXPECT_FALSE(CacheScene::bShowAds);
}

TEST(Startup, TheWaitingOverlaysCloseButtonWaitsFiveRealSecondsAtEveryShowing) {
    ShellGame g;
    g.LaunchToMenu();
    g.s.h.AdvanceSeconds(20);  // shown long after the game started
    struct Case {
        float timeScale;
    } cases[] = {{1}, {0}, {2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        // A count in game time would never finish at scale 0 and would finish too early at 2.5,
        // where 4.8 real seconds are 12 game seconds.
        engine::Time::timeScale = c.timeScale;
        // Hiding first makes each pass a new showing, whose five seconds start again.
        Manager::HideWaiting();
        g.s.h.Step();
        Manager::ShowWaiting();
        g.s.h.Step();
        auto* panel = engine::FindObjectOfType<UILoadingCantro>();
        ASSERT_TRUE(panel);
        auto* close = ShellGame::Find("BtnCloseWaiting");
        ASSERT_TRUE(close && close->activeInHierarchy());
        g.s.h.AdvanceSeconds(4.8);
        EXPECT_FALSE(panel->btn->btn->interactable) << "real seconds count, not game seconds";
        g.Click(close);
        EXPECT_TRUE(Manager::IsWaiting()) << "the blocked button does nothing";
        // 4.8 + 0.4 = 5.2 s, just past the five.
        g.s.h.AdvanceSeconds(0.4);
        EXPECT_TRUE(panel->btn->btn->interactable);
        g.s.h.AdvanceSeconds(3);
        EXPECT_TRUE(panel->btn->btn->interactable) << "and stays so";
        g.Click(close);
        EXPECT_FALSE(Manager::IsWaiting());
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
    // The scale is static and would carry over into later code.
    engine::Time::timeScale = 1;
}
