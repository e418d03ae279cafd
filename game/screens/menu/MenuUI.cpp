// The menu's buttons.
#include "game/screens/menu/MenuUI.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/economy/CoinManager.h"
#include "game/screens/menu/uLevelManager.h"
#include "game/services/AllInOne.h"
#include "game/shell/audio/MusicMenuManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/menu/MenuManager.h"
#include "game/screens/survival-entry/UISurvivalLock.h"

namespace game {

// Connects the menu's buttons to their actions and keeps the coin counter current. Start binds
// each filled slot to a Click method through a Ref, so empty slots are skipped and a press after
// the menu is gone does nothing; the slots must be filled before it runs. The Click methods mostly
// pass the request on to MenuManager or Manager, while the campaign and the lucky wheel go through
// static hooks that may be unset.
void MenuUI::Start() {
    engine::Ref<MenuUI> self(this);
    auto bind = [&](engine::Ref<UIButton>& button, void (MenuUI::*handler)()) {
        if (auto* b = button.get())
            b->Register([self, handler] {
                if (auto* ui = self.get()) (ui->*handler)();
            });
    };
    bind(btnCampaign, &MenuUI::ClickCampaign);
    bind(btnShop, &MenuUI::ClickShop);
    bind(ubtnPlusCoin, &MenuUI::ClickPlusCoin);
    bind(ubtnPlusStamina, &MenuUI::ClickPlusStamina);
    bind(ubtnSeting, &MenuUI::ClickSetting);
    bind(ubtnAchievement, &MenuUI::ClickAchievement);
    bind(ubtnReward, &MenuUI::ClickReward);
    bind(ubtnRank, &MenuUI::ClickRank);
    bind(ubtnSpin, &MenuUI::ClickSpin);
    bind(btnArena, &MenuUI::ClickArena);
    bind(btnMission, &MenuUI::ClickMission);
    bind(btnSurvial, &MenuUI::ClickSurvival);
    if (auto* music = MusicMenuManager::Instance()) music->Play("Menu1");
    // The flag is static and outlives the scene, so coming back to the menu has to clear it.
    BadLogic::bSurvival = false;
}

// Sets the text afresh each frame, so a change in the wallet shows without any notification.
void MenuUI::Update() {
    if (auto* t = textCoin.get())
        if (auto* wallet = CoinManager::Instance()) t->text = engine::Format::Group(wallet->coin());
}

void MenuUI::ClickCampaign() {
    engine::Ref<MenuUI> self(this);
    // The check may answer later, so the callback holds a Ref and drops the answer if the menu is
    // gone by then.
    auto answer = [self](bool ok) {
        if (auto* ui = self.get()) ui->CallbackCampaipn(ok);
    };
    // With no check set, the answer counts as yes and the fight opens.
    if (CheckFight)
        CheckFight(answer);
    else
        answer(true);
}

void MenuUI::CallbackCampaipn(bool ok) {
    if (!ok) return;
    if (auto* picker = uLevelManager::Instance())
        picker->ClickLevel();
    else
        spdlog::info("campaign: no level picker in this build; the fight opens on the current level");
    Manager::LoadScene(SceneName::Main, true);
}

void MenuUI::ShowLocked(const std::string& what) {
    spdlog::info("menu: {} is locked", what);
    auto* note = textLocked.get();
    if (!note) return;
    note->text = what + " is locked for now";
    note->gameObject()->SetActive(true);
    engine::Ref<engine::Text> shown(note);
    // The copy tells this note from a later one. With ARENA pressed at 0 s and MISSIONS at 1 s,
    // the first timer finds other text at 2 s and leaves it; the second hides it at 3 s.
    const std::string text = note->text;
    // Real time: the note goes away on a paused menu too, unless a newer press replaced it.
    TaskUtil::Schedule(this, [shown, text] {
        if (auto* t = shown.get(); t && t->text == text) t->gameObject()->SetActive(false);
    }, kLockedNoteSeconds);
}

void MenuUI::ClickShop() { ClickPlusGem(); }

void MenuUI::ClickPlusCoin() {
    if (auto* menu = MenuManager::Instance()) menu->ClickShop();
}

void MenuUI::ClickPlusGem() {
    if (auto* menu = MenuManager::Instance()) menu->ClickShop();
}

void MenuUI::ClickPlusStamina() {
    if (auto* menu = MenuManager::Instance()) menu->GetMoreStamina();
}

void MenuUI::ClickSetting() { Manager::OpenOnTop(SceneName::Setting, true); }

void MenuUI::ClickSurvival() {
    if (SurvivalLock::IsOpen()) {
        Manager::OpenOnTop(SceneName::SurvivalReady, true);
        return;
    }
    spdlog::info("menu: survival is locked ({})", SurvivalLock::What());
    auto* menu = MenuManager::Instance();
    // Without a menu manager or its overlay root, the notice opens under this object instead.
    UISurvivalLock::Open(menu && menu->tHUD ? menu->tHUD.get() : transform());
}

void MenuUI::ClickAchievement() { Manager::OpenOnTop(SceneName::Achievement, true); }

void MenuUI::ClickReward() { Manager::LoadVideoReward(); }

void MenuUI::ClickRank() {
    if (auto* ads = AllInOne::Instance())
        ads->_OnShowLB();
    else
        spdlog::info("leaderboard is not part of this build yet");
}

void MenuUI::ClickSpin() {
    if (!CreateSpin) {
        spdlog::info("lucky wheel is not part of this build yet");
        return;
    }
    // Comes after the hook's test, so the waiting screen is not put up when no wheel will follow.
    Manager::ShowWaiting();
    CreateSpin(false);
}

}  // namespace game
