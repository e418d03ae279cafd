// The settings screen.
#include "game/screens/settings/SettingCantro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/store/Settings.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Runs the settings screen: Start opens the main popup, whose close action is ExitSetting, and the
// buttons lead to the info and news popups, the rate-us popup or the community page. Each popup
// keeps one close action from Show until Hide hands it over with the animation.
void SettingPopup::Show(std::function<void()> cb) {
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
    if (auto* t = textVersion.get()) t->text = "VS " + engine::Device::AppVersion() + " FREE";
    callback = std::move(cb);
    if (auto* a = anim.get())
        a->show();
    else
        gameObject()->SetActive(true);
}

void SettingPopup::Hide() {
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Back");
    HideThenRun(this, anim.get(), &SettingPopup::callback);
}

void SettingCantro::Start() {
    engine::Ref<SettingCantro> self(this);
    if (auto* s = uiSetting.get())
        s->Show([self] {
            if (auto* p = self.get()) p->ExitSetting();
        });
    // The waiting cover goes only after the popup has been told to open.
    Manager::HideWaiting();
}

void SettingCantro::ExitSetting() {
    // Opened alone (the game started on the settings screen): closing it goes on to the menu.
    if (engine::SceneManager::sceneCount() <= 1) {
        spdlog::info("settings closed with nothing under them: going on to the menu");
        Manager::LoadScene(SceneName::Menu, true);
        return;
    }
    // The menu is still loaded underneath, so dropping this scene is enough to return to it.
    engine::SceneManager::UnloadSceneAsync(int(SceneName::Setting));
}

void SettingCantro::ShowInfo() {
    // Closing this popup needs no follow-up, so the action is empty; the settings popup stays open
    // beneath.
    if (auto* p = uiInfo.get()) p->Show([] {});
}

void SettingCantro::ShowNew() {
    if (auto* p = uINew.get()) p->Show([] {});
}

void SettingCantro::Rating() {
    if (!engine::Resources::HasTemplate(pathRateUS)) {
        spdlog::info("rate-us popup is not part of this build yet");
        return;
    }
    // Placed beside the settings popup, under the same parent, rather than inside it.
    auto* parent = uiSetting ? uiSetting->transform()->Parent() : nullptr;
    engine::Instantiate(pathRateUS, parent);
}

void SettingCantro::Community() {
    std::string url = engine::Settings::GetString(kCommunitySetting, "");
    // An unset key reads as empty, and then no browser is opened.
    if (url.empty()) {
        spdlog::warn("settings: no community page address ({})", kCommunitySetting);
        return;
    }
    engine::Device::OpenURL(url);
}

}  // namespace game
