// The menu's controller.
#include "game/screens/menu/MenuManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/TaskUtil.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/tutorial/TutorialFight.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Runs the main menu's start and its ways to other screens. Awake lifts the pause and calls up the
// scene manager; Start then carries out a jump left in the BadLogic flags and adds the fight
// tutorial while it is not completed. Buttons, the OpenShop event and delayed jumps all open their
// screens through Manager::OpenOnTop.
void MenuManager::Awake() {
    BadLogic::UNPAUSE();
    Manager::Instance();
}

void MenuManager::Start() {
    if (!instance_) instance_ = this;
    engine::Ref<MenuManager> self(this);
    events_.Add(EventID::OpenShop, [self](const EventParam&) {
        if (auto* menu = self.get()) menu->ClickShop();
    });
    // Each flag is cleared before its jump is scheduled, so the next menu start does not repeat
    // it. With both set, the upgrade jump goes first and the survival flag stays set.
    if (BadLogic::bUpgrade) {
        BadLogic::bUpgrade = false;
        BadLogic::bToUpgrade = true;
        Manager::ShowWaiting();
        TaskUtil::ScheduleWithTimeScale(
            this, [this] { ToUpgrade(); }, kJumpDelay);
    } else if (BadLogic::bSurvivalReady) {
        BadLogic::bSurvivalReady = false;
        Manager::ShowWaiting();
        TaskUtil::ScheduleWithTimeScale(
            this, [this] { ToSurvivalReady(); }, kJumpDelay);
    }
    if (!TutorialData::bCompleteFight()) {
        BadLogic::bShowSetting = false;
        auto* tutorial = engine::GameObject::Create("TutorialFight");
        tutorial->AddComponent<TutorialFight>()->Setup(tHUD.get());
    }
}

void MenuManager::ClickShop(bool) { Manager::OpenOnTop(SceneName::InApp, true); }

void MenuManager::ClickUpgrade() { Manager::OpenOnTop(SceneName::Upgrade, true); }

void MenuManager::GetMoreStamina() { Manager::OpenOnTop(SceneName::Stamina, false); }

void MenuManager::ToSurvivalReady() {
    // The jump showed the waiting overlay; with no screen to hide it, it goes again here.
    if (!Manager::OpenOnTop(SceneName::SurvivalReady, false)) Manager::HideWaiting();
}

void MenuManager::ToUpgrade() {
    if (!Manager::OpenOnTop(SceneName::Upgrade, false)) Manager::HideWaiting();
}

void MenuManager::ShowBlock(bool show) {
    auto* ui = menuUI.get();
    auto* lock = ui ? ui->tLock.get() : nullptr;
    if (!lock) {
        spdlog::info("menu input blocker {}: no blocker in this menu", show ? "on" : "off");
        return;
    }
    lock->SetActive(show);
    if (show) lock->transform()->SetAsLastSibling();
}

void MenuManager::ShowTutorialFight() {
    // The order matters: ShowBlock moves the blocker in front of its siblings, then the campaign
    // button moves in front of the blocker. Swapped, the blocker would cover the button too.
    ShowBlock(true);
    if (auto* ui = menuUI.get())
        if (auto* b = ui->btnCampaign.get()) b->transform()->SetAsLastSibling();
}

void MenuManager::HideTutorialFight() { ShowBlock(false); }

}  // namespace game
