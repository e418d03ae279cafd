// The settings screen: volumes round-trip without drift, the slider's steps, the switches, the joystick side
// control's single move, the community page and the screen closing back to the menu.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Settings.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/SettingData.h"
#include "game/screens/settings/SettingCantro.h"
#include "game/screens/settings/SettingControls.h"
#include "game/shell/uikit/LocalPosition.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
// Drives the settings screen through its widgets and checks that what it shows agrees with what is
// saved. The fixture boots a game, loads the screen on top with Open() and counts ChangeSetting
// events in changes. Tests write saved values before Open(), because the widgets take them up as
// they start, then operate a widget and read SettingData or PlayerPrefs back. Member order
// matters: g is built before listen subscribes and destroyed after it.
struct SettingsScreen : ::testing::Test {
    ShellGame g;
    int changes = 0;
    EventSubscriptions listen;
    SettingsScreen() {
        listen.Add(EventID::ChangeSetting, [this](const EventParam&) { ++changes; });
    }
    void Open() {
        engine::SceneManager::LoadScene(int(SceneName::Setting), engine::LoadSceneMode::Additive);
        g.s.h.Step(2);
    }
    void Close() {
        engine::SceneManager::UnloadSceneAsync(int(SceneName::Setting));
        // Without this step the next Open() could find the old screen still there, and Row() might
        // return its slider.
        g.s.h.Step();
    }
    // Returns the first loaded slider of that type, or null when the screen is not up.
    static SliderSimple* Row(TypeSetting t) {
        for (auto* s : engine::FindObjectsOfType<SliderSimple>())
            if (s->Type == t) return s;
        return nullptr;
    }
    static ButtonSettingSimple* Toggle(TypeSetting t) {
        for (auto* b : engine::FindObjectsOfType<ButtonSettingSimple>())
            if (b->Type == t) return b;
        return nullptr;
    }
};
}  // namespace

TEST_F(SettingsScreen, SavedVolumesRoundTripWithoutDriftAndEachSliderStepSavesItsWholeNumber) {
    // The two volumes run in opposite directions, so a mix-up shows: at v = 30 music is 30 and
    // sound 70. Only v = 50 makes them equal.
    for (int v = 0; v <= 100; ++v) {
        SettingData::SetVolumeMusic(v);
        SettingData::SetVolumeSound(100 - v);
        Open();
        ASSERT_TRUE(Row(TypeSetting::Music));
        EXPECT_EQ(SettingData::VolumeMusic(), v);
        EXPECT_EQ(SettingData::VolumeSound(), 100 - v);
        EXPECT_EQ(Row(TypeSetting::Music)->textCur->text, std::to_string(v));
        // Moving the slider to that same place keeps the number.
        Row(TypeSetting::Sound)->slider->SetValue(float(v) / 100);
        // Most hundredths have no exact float: 29 / 100 is stored slightly below 0.29, so simply
        // cutting the exact product down would save 28. The whole number has to survive that.
        EXPECT_EQ(SettingData::VolumeSound(), v);
        Close();
    }
    Open();
    auto* music = Row(TypeSetting::Music);
    // Fractions are cut down, not rounded to nearest: 0.999 saves 99 and 0.505 saves 50. The loop
    // left music at 100, so starting with 0.999 makes the first SetValue a real move, and each
    // later value differs from the one before it.
    for (auto [value, saved] : {std::pair{0.999f, 99}, std::pair{1.f, 100}, std::pair{0.f, 0}, std::pair{0.505f, 50}}) {
        // Compared relatively, because opening the screen posts events of its own.
        int before = changes;
        music->slider->SetValue(value);
        EXPECT_EQ(SettingData::VolumeMusic(), saved) << value;
        EXPECT_EQ(music->textCur->text, std::to_string(saved));
        EXPECT_EQ(changes, before + 1);
    }
}

TEST_F(SettingsScreen, SwitchesReadOnlyOneAsOnAndPostAsTheyStartAndOnEachClick) {
    // Written straight to PlayerPrefs to store a number that is neither 0 nor 1; it must count as
    // off, so the first click turns music on and saves 1.
    engine::PlayerPrefs::SetInt("OnMusic", 2);
    SettingData::SetOnVibrate(false);
    Open();
    EXPECT_EQ(changes, 3);  // one per switch as it starts
    auto* music = Toggle(TypeSetting::Music);
    ASSERT_TRUE(music && Toggle(TypeSetting::Sound) && Toggle(TypeSetting::Vibrate));
    EXPECT_FALSE(music->bOn);
    EXPECT_TRUE(music->tOff->activeSelf());
    EXPECT_FALSE(music->tOn->activeSelf());
    g.Click(music->gameObject());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OnMusic", 0), 1);
    EXPECT_TRUE(music->tOn->activeSelf());
    g.Click(Toggle(TypeSetting::Vibrate)->gameObject());
    EXPECT_TRUE(SettingData::OnVibrate());
    EXPECT_EQ(changes, 5);
}

TEST_F(SettingsScreen, JoystickSideSwitchesOncePerMoveAndSavesWhenTheMarkerArrives) {
    SettingData::SetJoyLeft(true);
    Open();
    auto* side = engine::FindObjectOfType<JoyPosCantro>();
    ASSERT_TRUE(side);
    EXPECT_EQ(GetLocalPosition(side->rectRoll.get()), side->listPos[0]);
    BadLogic::PAUSE();  // the marker moves in real time
    side->Click();
    // This click lands while the marker is still moving and must be ignored; if it counted, the
    // side could flip back or a second event be posted.
    side->Click();
    EXPECT_TRUE(SettingData::JoyLeft());  // not saved until the marker arrives
    g.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(SettingData::JoyLeft());
    EXPECT_EQ(GetLocalPosition(side->rectRoll.get()), side->listPos[1]);
    EXPECT_EQ(changes, 3 + 1);
    // A click after arrival is accepted again, so the block lasts only for the move. The game is
    // still paused here.
    g.Click(side->gameObject());
    g.s.h.AdvanceSeconds(1);
    EXPECT_TRUE(SettingData::JoyLeft());
}

TEST_F(SettingsScreen, CommunityOpensTheConfiguredPageAndCloseUnloadsTheScreen) {
    g.LaunchToMenu();
    Open();
    size_t opened = engine::Device::OpenedURLs().size();
    g.Click(ShellGame::Find("BtnCommunity"));
    ASSERT_EQ(engine::Device::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Device::OpenedURLs().back(), engine::Settings::GetString(SettingCantro::kCommunitySetting));
    g.Click(ShellGame::Find("BtnInfo"));
    g.s.h.AdvanceSeconds(0.5);
    auto* info = engine::FindObjectOfType<UIInfo>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->textVersion->text, "VS " + engine::Device::AppVersion() + " FREE");
    // Looked up under the info popup's own transform, since the settings popup has a
    // Frame/BtnClose too.
    g.Click(info->transform()->Find("Frame/BtnClose")->gameObject());
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(info->gameObject()->activeSelf());
    EXPECT_TRUE(ShellGame::Loaded("Setting"));  // the settings popup stays open
    auto* close = engine::FindObjectOfType<UISetting>()->transform()->Find("Frame/BtnClose");
    ASSERT_TRUE(close);
    g.Click(close->gameObject());
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(ShellGame::Loaded("Setting"));
    EXPECT_EQ(ShellGame::Active(), "Menu");
}
