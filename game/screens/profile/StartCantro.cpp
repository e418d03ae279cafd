// The profile overlay.
#include "game/screens/profile/StartCantro.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/profile/StartGame.h"

namespace game {

// Reads the name, avatar, level and experience again on each opening, so the popup never depends
// on what it showed before. `cb` is kept for Hide.
void UIInforPlayer::Show(std::function<void()> cb) {
    callback = std::move(cb);
    RefreshName();
    ReloadAvatar();
    if (auto* t = textLevel.get())
        t->text = "Level " + std::to_string(GameData::PlayerLevel()) + "   EXP " + std::to_string(GameData::PlayerExp());
    if (auto* a = animPop.get())
        a->show();
    else
        gameObject()->SetActive(true);
}

void UIInforPlayer::Hide() { HideThenRun(this, animPop.get(), &UIInforPlayer::callback); }

void UIInforPlayer::RefreshName() {
    if (auto* t = textName.get()) t->text = SettingData::PlayerName();
}

void UIInforPlayer::ReloadAvatar() {
    if (auto* i = imgAvatar.get()) {
        // The clamp keeps the sprite name within the 15 heroes: a saved 0 shows icon-1 and a saved
        // 20 shows icon-15.
        i->SetSprite("icon/icon-" + std::to_string(std::clamp(GameData::IndexAvatar(), 1, 15)));
        i->preserveAspect = true;
    }
}

void StartCantro::Start() {
    // StartGame writes this value just before it opens the overlay. It is copied once, so later
    // writes to CacheScene::TypeStart do not change this overlay's choice.
    startType = StartTypeSetup(CacheScene::TypeStart);
    TaskUtil::ScheduleWithTimeScale(
        this,
        [this] {
            // Chooses the popup before lifting the waiting overlay, so the wait covers the whole
            // opening delay.
            ChooseUI();
            Manager::HideWaiting();
        },
        kOpenDelay);
}

void StartCantro::ChooseUI() {
    switch (startType) {
        case StartTypeSetup::Infor:
            ShowInfor();
            break;
        case StartTypeSetup::Register:
            ShowRegister();
            break;
        default:
            // Nothing to show: the overlay would otherwise stay open with no way out.
            spdlog::warn("profile overlay opened with type {}; it closes", int(startType));
            ExitScene();
            break;
    }
}

// Registration stands alone: its callback leaves the overlay. ShowChangeName uses the same popup
// with `false`, and its callback only refreshes the name in the information popup.
void StartCantro::ShowRegister() {
    engine::Ref<StartCantro> self(this);
    if (auto* p = uiRegisterName.get())
        p->Show(
            [self] {
                if (auto* s = self.get()) s->ExitScene();
            },
            true);
}

// This popup is the root of the overlay, so its callback unloads the scene, whereas those of the
// name change and the avatar chooser stay in it.
void StartCantro::ShowInfor() {
    engine::Ref<StartCantro> self(this);
    if (auto* p = uIInforPlayer.get())
        p->Show([self] {
            if (auto* s = self.get()) s->ExitScene();
        });
}

void StartCantro::ShowChangeName() {
    engine::Ref<StartCantro> self(this);
    if (auto* p = uiRegisterName.get())
        p->Show(
            [self] {
                if (auto* s = self.get()) s->UpdateNameAfterChange();
            },
            false);
}

// The information popup is not hidden here, so it has to be told to reload its avatar afterwards.
void StartCantro::ShowAvatar() {
    engine::Ref<StartCantro> self(this);
    if (auto* p = uiAvatarSelect.get())
        p->Show([self] {
            if (auto* s = self.get()) s->UpdateAfterChangeAvatar();
        });
}

void StartCantro::ExitScene() {
    // Opened alone (the game started on this overlay): closing it goes on to the menu, not to an empty screen.
    if (engine::SceneManager::sceneCount() <= 1) {
        spdlog::info("profile overlay closed with nothing under it: going on to the menu");
        Manager::LoadScene(SceneName::Menu, true);
        return;
    }
    engine::SceneManager::UnloadSceneAsync(int(SceneName::StartGame));
}

void StartCantro::UpdateNameAfterChange() {
    if (auto* p = uIInforPlayer.get()) p->RefreshName();
}

// AvatarContainer::Select has already saved the choice, so nothing is passed along: the popup
// reads the saved avatar again and the bridge runs the menu's callback, if one is registered.
void StartCantro::UpdateAfterChangeAvatar() {
    if (auto* p = uIInforPlayer.get()) p->ReloadAvatar();
    StartGame::UpdateAvatar();
}

}  // namespace game
