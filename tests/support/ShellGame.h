// The game as it starts: an offscreen screen, the composition root's set-up, and helpers to follow scenes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/VipMemberData.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/profile/UiRegisterName.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/screens/menu/MenuManager.h"
#include "game/shell/scenes/PreloadManager.h"
#include "game/shell/scenes/TimeManager.h"
#include "support/UIKitTestSupport.h"

namespace shelltest {

class ShellGame {
public:
    explicit ShellGame(int width = 1280, int height = 720) : s(width, height) { game::SetupGame(s.h.world()); }
    ~ShellGame() {
        using namespace game;
        PreloadManager::ShowAdmobFULL = nullptr;
        PreloadManager::LevelPlay = nullptr;
        PreloadManager::UpdateVersion = nullptr;
        PreloadManager::ShowUpdatePopup = nullptr;
        MenuUI::CheckFight = nullptr;
        CharacterData::postAnalyticsEvent = nullptr;
        TutorialData::postAnalyticsEvent = nullptr;
    }

    static std::string Active() { return engine::SceneManager::GetActiveScene().name; }
    static bool Loaded(const std::string& name) { return engine::SceneManager::GetSceneByName(name).IsValid(); }
    /// Steps frames until the scene is the active one, at most `seconds` of real time; true when it got there.
    bool RunUntilActive(const std::string& name, double seconds = 5) {
        for (int f = 0; f < int(seconds * 60) && Active() != name; ++f) s.h.Step();
        return Active() == name;
    }
    /// Steps frames until the scene is loaded (on top or alone), at most `seconds` of real time.
    bool RunUntilLoaded(const std::string& name, double seconds = 5) {
        for (int f = 0; f < int(seconds * 60) && !Loaded(name); ++f) s.h.Step();
        return Loaded(name);
    }
    /// Starts the game on its loading scene, as a launch does, and runs it to the menu; the first fight is done, and
    /// unless asked otherwise the menu's fight tutorial and today's login reward too.
    void LaunchToMenu(bool fightTutorialDone = true, bool loginRewardTaken = true) {
        game::TutorialData::SetbStartTutorial(false);
        if (fightTutorialDone) game::TutorialData::SetbCompleteFight(true);
        // Today's VIP gift counts as taken: the menu would look for it behind its waiting cover first.
        const int day = game::GameData::DayCount() == 0 ? 1 : game::GameData::DayCount();
        engine::PlayerPrefs::SetInt("VipRewardedDay" + std::to_string(day), 1);
        // So is today's login reward, which would open over the menu (its own tests open it).
        if (loginRewardTaken) game::GameData::SetDayRewarded("day" + std::to_string(day), true);
        engine::SceneManager::LoadScene(game::FirstSceneName());
        ASSERT_TRUE(RunUntilActive("Menu"));
        s.h.Step(2);
    }
    /// To the menu with today's VIP gift already taken (a first day when none was set), so nothing covers it.
    void LaunchToQuietMenu() {
        if (game::GameData::DayCount() == 0) game::GameData::SetDayCount(1);
        game::VipMemberData::SetVipRewarded(true);
        LaunchToMenu();
    }
    /// The first live object named `name`.
    static engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
    /// A real click (pointer down and up) on the centre of the object, then two frames.
    void Click(engine::GameObject* go) {
        ASSERT_TRUE(go);
        ASSERT_TRUE(engine::ScriptedUI::Click(go));
        s.h.Step(2);
    }

    uikit::Screen s;
};

}  // namespace shelltest
