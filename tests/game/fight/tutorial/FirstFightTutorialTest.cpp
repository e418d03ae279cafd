// The first launch's tutorial fight, through the real fight scene: the four panels, the joystick hint, the marker
// and its arrow, the fight started without the countdown, the tutorial saved as done once; skip, a double start, an
// interrupted tutorial and a scene without a player.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/PlayerPrefs.h"
#include "game/combat/SlowmotionManager.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/MainScene.h"
#include "game/fight/start/FightStart.h"
#include "game/fight/tutorial/JoystickTutorial.h"
#include "game/fight/tutorial/MyTarget.h"
#include "game/fight/tutorial/TutorialManager.h"
#include "game/fight/tutorial/UITutorial.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "support/FighterTestKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

class FirstFight : public FightTest {
protected:
    std::vector<std::string> analytics;

    /// The first launch's fight, as the loading scene opens it on a fresh profile.
    UITutorial* Open() {
        SetupGame(h.world());
        TutorialData::postAnalyticsEvent = [this](const std::string& name) { analytics.push_back(name); };
        EXPECT_TRUE(TutorialData::bStartTutorial());
        BadLogic::bTutorial = true;
        engine::SceneManager::LoadScene("Main");
        h.Step(2);
        return engine::FindObjectOfType<UITutorial>();
    }
    ~FirstFight() override {
        engine::Input::ClearScriptedAxes();
        TutorialData::postAnalyticsEvent = nullptr;
    }
    static void Press(UITutorial* ui, int step) { ui->btns[size_t(step)]->Click(); }
    static engine::GameObject* Hint() {
        auto* hint = engine::FindObjectOfType<JoystickTutorial>(true);
        auto* panel = hint ? hint->panelTutorial.get() : nullptr;
        return panel ? panel->gameObject() : nullptr;
    }
    static engine::GameObject* Hero() { return engine::GameObject::FindWithTag("Player"); }
};

}  // namespace

TEST_F(FirstFight, PanelsHintMarkerThenTheFightStartsWithoutTheCountdown) {
    GameData::SetBeforeUP(UPGRADE_TYPE::HP, 1);  // a boost left from before: this fight applies it and clears it
    HubLog hub{EventID::OpenDoor};
    auto* ui = Open();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(FightTutorial::On());
    ASSERT_TRUE(Hero());
    EXPECT_EQ(Hero()->GetComponent<CharacterConfig>()->characterID, CharacterID::C11);
    EXPECT_FALSE(engine::FindObjectOfType<UIReady>());  // no 3-2-1
    EXPECT_EQ(ui->ShownStep(), 0);
    h.AdvanceSeconds(6);
    EXPECT_FALSE(BadLogic::bReady);  // the tutorial holds the fight back
    EXPECT_EQ(hub.Count("OpenDoor:"), 0);

    Press(ui, 0);
    EXPECT_EQ(ui->ShownStep(), 1);
    ASSERT_TRUE(Hint());
    EXPECT_TRUE(Hint()->activeSelf());
    // The joystick hint goes one frame after the first real movement: 0.1 is still the dead zone.
    engine::Input::SetScriptedAxes({0.1f, -0.1f});
    h.Step(3);
    EXPECT_TRUE(Hint()->activeSelf());
    engine::Input::SetScriptedAxes({0, 0.11f});
    h.Step(1);
    h.Step(1);
    EXPECT_FALSE(Hint()->activeSelf());
    engine::Input::SetScriptedAxes({0, 0});

    Press(ui, 1);
    EXPECT_EQ(ui->ShownStep(), -1);
    ASSERT_TRUE(ui->myTarget);
    auto* marker = ui->myTarget->gameObject();
    h.Step(3);
    auto* arrow = engine::FindObjectOfType<UIMyTarget>();
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->bUpdated);
    EXPECT_TRUE(arrow->gameObject()->activeInHierarchy());
    EXPECT_FALSE(marker->GetComponent<MyTarget>()->bWarmUp);
    // The arrow at the top of the screen points down to the right, where the marker stands.
    const float angle = arrow->pivot->LocalRotation();
    EXPECT_LT(angle, -90.f);
    EXPECT_GT(angle, -180.f);
    // The hero walks over to the marker: panel 2 shows, the marker and its arrow go.
    engine::Input::SetScriptedAxes({1, 0});
    for (int i = 0; i < 60 * 8 && ui->ShownStep() != 2; ++i) h.Step(1);
    engine::Input::SetScriptedAxes({0, 0});
    EXPECT_EQ(ui->ShownStep(), 2);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(arrow->gameObject()->activeInHierarchy());

    // The last hint comes 4 s of game time later: at half speed that is 8 real seconds, and never while paused.
    Press(ui, 2);
    BadLogic::PAUSE();
    h.AdvanceSeconds(5);
    EXPECT_EQ(ui->ShownStep(), -1);
    BadLogic::UNPAUSE();
    auto* slow = engine::FindObjectOfType<SlowmotionManager>();
    ASSERT_TRUE(slow);
    slow->bSlow = true;  // the fight's own slow motion
    slow->timeScale = 0.5f;
    h.AdvanceSeconds(7.5);
    EXPECT_EQ(ui->ShownStep(), -1);
    h.AdvanceSeconds(0.75);
    EXPECT_EQ(ui->ShownStep(), 3);
    slow->bSlow = false;
    EXPECT_FALSE(BadLogic::bReady);

    Press(ui, 3);
    EXPECT_TRUE(BadLogic::bReady);
    EXPECT_EQ(hub.Count("OpenDoor:"), 1);
    EXPECT_FALSE(TutorialData::bStartTutorial());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("bStartTutorial", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CompleteTutorial_Start", 0), 1);
    EXPECT_EQ(analytics, std::vector<std::string>{"CompleteTutorial_Start"});
    EXPECT_FALSE(GameData::GetBeforeUP(UPGRADE_TYPE::HP));
    h.Step(2);
    EXPECT_FALSE(TutorialManager::Instance());
    EXPECT_FALSE(engine::FindObjectOfType<UITutorial>());
    EXPECT_FALSE(Hint());  // removed for good with the manager
    int enemies = 0;
    for (auto* c : engine::FindObjectsOfType<CharacterConfig>())
        if (!c->gameObject()->CompareTag("Player")) ++enemies;
    EXPECT_EQ(enemies, 1);
}

TEST_F(FirstFight, SkipAndTheLastButtonInOneFrameStartOneFight) {
    HubLog hub{EventID::OpenDoor};
    auto* ui = Open();
    ASSERT_TRUE(ui);
    for (int i = 0; i < 3; ++i) ui->rects[size_t(i)]->SetActive(false);
    ui->ShowStep4();
    Press(ui, 3);
    ui->btnSkip->Click();
    h.Step(2);
    EXPECT_EQ(hub.Count("OpenDoor:"), 1);
    EXPECT_EQ(analytics.size(), 1u);
    EXPECT_FALSE(engine::FindObjectOfType<UITutorial>());
}

TEST_F(FirstFight, SkipOnTheFirstPanelStartsAtOnceWithoutMarkerOrHint) {
    auto* ui = Open();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(Hint());
    ui->btnSkip->Click();
    EXPECT_TRUE(BadLogic::bReady);
    h.Step(2);
    EXPECT_FALSE(engine::GameObject::Find("MyTarget"));
    EXPECT_FALSE(Hint());
    EXPECT_FALSE(TutorialManager::Instance());
    EXPECT_FALSE(TutorialData::bStartTutorial());
    // Saved as done: the next fight is an ordinary one.
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    EXPECT_FALSE(FightTutorial::On());
    EXPECT_FALSE(engine::FindObjectOfType<UITutorial>());
}

TEST_F(FirstFight, LeavingDuringTheTutorialRepeatsItOnTheNextLaunch) {
    GameData::SetBeforeUP(UPGRADE_TYPE::DEF, 1);  // applied by this fight, which never reaches its start
    auto* ui = Open();
    ASSERT_TRUE(ui);
    Press(ui, 0);
    Press(ui, 1);
    ui->ShowStep3("show");  // panel 2, as if the marker was reached
    engine::SceneManager::LoadScene("Menu");
    h.Step(2);
    EXPECT_TRUE(TutorialData::bStartTutorial());
    EXPECT_TRUE(analytics.empty());
    EXPECT_FALSE(GameData::GetBeforeUP(UPGRADE_TYPE::DEF));  // the boost went with the fight that applied it
    BadLogic::bTutorial = true;  // the next cold start
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    auto* again = engine::FindObjectOfType<UITutorial>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ShownStep(), 0);
}

TEST_F(FirstFight, AHeroTrialIsNoTutorialFight) {
    SetupGame(h.world());
    BadLogic::bTutorial = true;
    BadLogic::bTryLevel = true;
    CharacterData::TryCharacterID = "C5";
    engine::SceneManager::LoadScene("Main");
    h.Step(2);
    EXPECT_FALSE(FightTutorial::On());
    EXPECT_FALSE(TutorialManager::Instance());
    CharacterData::TryCharacterID.clear();
}

TEST(FirstFightRules, DeadZoneReachAndArrow) {
    EXPECT_FALSE(JoystickTutorial::Moved({0.1f, 0}));
    EXPECT_FALSE(JoystickTutorial::Moved({-0.1f, 0.1f}));
    EXPECT_TRUE(JoystickTutorial::Moved({0.11f, 0}));
    EXPECT_TRUE(JoystickTutorial::Moved({0, -0.11f}));
    EXPECT_TRUE(MyTarget::Reached({0, 0}, {4, 0}));
    EXPECT_TRUE(MyTarget::Reached({1, 1}, {1, -3}));
    EXPECT_FALSE(MyTarget::Reached({0, 0}, {4.01f, 0}));
    struct Case {
        engine::Vec2 to;
        float degrees;
    };
    for (auto c : {Case{{0, 5}, 0}, Case{{5, 0}, -90}, Case{{0, -5}, -180}, Case{{-5, 0}, 90}})
        EXPECT_NEAR(UIMyTarget::ArrowAngle({0, 0}, c.to), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
}

TEST_F(FightTest, AMarkerWithoutAPlayerWaitsAndSaysSoOnce) {
    MyTarget::RegisterTemplates();
    testkit::LogCapture log;
    auto* marker = engine::Instantiate(MyTarget::kTemplate, nullptr, {0, 0});
    ASSERT_TRUE(marker);
    h.Step(30);
    auto* target = marker->GetComponent<MyTarget>();
    EXPECT_TRUE(target->bWarmUp);
    EXPECT_FALSE(target->bDone);
    EXPECT_EQ(log.Count("no object tagged \"Player\""), 1);
}

// The overlay, the joystick hint and the marker's arrow as a player sees them at two window sizes.
TEST_F(FirstFight, LooksAtTwoWindowSizes) {
    bool first = true;
    for (auto size : {engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}}) {
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(int(size.x), int(size.y));
        UITutorial* ui = nullptr;
        if (first) {
            ui = Open();
        } else {
            BadLogic::bTutorial = true;
            engine::SceneManager::LoadScene("Main");
            h.Step(2);
            ui = engine::FindObjectOfType<UITutorial>();
        }
        first = false;
        ASSERT_TRUE(ui);
        Press(ui, 0);
        h.Step(2);
        const std::string tag = std::to_string(int(size.x));
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("tutorial-joystick-" + tag + ".png")));
        Press(ui, 1);
        h.Step(30);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("tutorial-marker-" + tag + ".png")));
        ui->ShowStep4();
        h.Step(2);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("tutorial-last-" + tag + ".png")));
        Press(ui, 3);
        h.Step(2);
        TutorialData::SetbStartTutorial(true);
        engine::SceneManager::LoadScene("Menu");
        h.Step(2);
    }
}
