// The pause button and the pause screen.
#include "game/fight/start/MenuCantro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/tutorial/TutorialManager.h"
#include "engine/ui/Text.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

// Connects the button and the PauseButton event, then sets the button's first state with a direct
// call. The click callback holds a Ref because it is kept by the button, not by this object.
void MenuCantro::Awake() {
    if (btnPause) {
        engine::Ref<MenuCantro> self(this);
        btnPause->Register([self] {
            if (auto* p = self.get()) p->ClickPause();
        });
    }
    _PauseButton.Add(EventID::PauseButton, [this](const EventParam& p) { PauseButton(p.Bool()); });
    PauseButton(true);
    // The strip is hidden but not destroyed, since CreateTutorial still uses its parent to place
    // the tutorial mark.
    if (tLevels) tLevels->SetActive(!FightTutorial::On());
    if (FightTutorial::On()) CreateTutorial();
    Manager::Instance();
    CoinManager::Instance()->Init();
}

// ReadyManager waits for this manager to exist before it registers the fight's start, so without
// this call the tutorial fight would never begin.
void MenuCantro::CreateTutorial() {
    auto* go = engine::GameObject::Create("TutorialManager");
    auto* manager = go->AddComponent<TutorialManager>();
    // The tutorial's mark in place of the level strip.
    auto* parent = tLevels ? tLevels->transform()->Parent() : rectUI.get();
    // With no parent to hang it on, the mark is left out and the tutorial still runs.
    if (parent) {
        auto* mark = ScreenKit::Label("TutorialMark", parent, "TUTORIAL", 48, {0, 0}, {420, 80});
        mark->color = engine::Color{1, 0.85f, 0.3f, 1};
        mark->rectTransform()->Place({0.5f, 1}, {0, -60}, {420, 80});
    }
    manager->Init(rectUI.get());
}

void MenuCantro::PauseButton(bool bShow) {
    // During the tutorial a request to show the button is turned into hiding it, so
    // PauseButton(true) from another place cannot bring it up.
    if (btnPause) btnPause->gameObject()->SetActive(bShow && !FightTutorial::On());
}

void MenuCantro::ClickPause() {
    BadLogic::PAUSE();
    // A closed pause screen destroys itself in OnDisable, which empties this Ref, so a later click
    // builds a new one. While the screen exists it is reused.
    if (!uiPause) {
        auto* go = engine::Resources::HasTemplate(pathPrefix) ? engine::Instantiate(pathPrefix, rectUI.get()) : nullptr;
        uiPause = go ? go->GetComponent<UIPause>() : nullptr;
    }
    if (uiPause) uiPause->Show();
}

void UIPause::Show() {
    // Marks that this screen belongs to a pause, so that OnDisable knows it has one to undo.
    shown_ = true;
    if (Anim)
        Anim->show();
    else
        gameObject()->SetActive(true);
}

// Does not resume the game itself: that happens in OnDisable, once the object is really switched
// off, so the fight stands still until then.
void UIPause::Hide() {
    if (Anim)
        Anim->hide();
    else
        gameObject()->SetActive(false);
}

void UIPause::OnDisable() {
    // A screen switched off before it was shown must not lift a pause that it did not answer.
    // Clearing the flag next makes the steps below run once, even if the Destroy leads to another
    // OnDisable.
    if (!shown_) return;
    shown_ = false;
    // Closed, or its scene is going: either way the game runs again, so the next scene starts unpaused.
    BadLogic::UNPAUSE();
    PostEvent(EventID::UpdateItem);
    engine::Destroy(gameObject());
}

void UIPause::ClickHome() {
    if (auto* m = MusicManager::Instance()) m->Stop();
    // These flags are static and outlive the scene, so they are cleared here to keep them out of
    // the next fight. ClickRetry leaves them alone, so a retried fight keeps its kind.
    BadLogic::bTryLevel = false;
    BadLogic::bTutorial = false;
    LeaveFight(SceneName::Menu, "pause_tomenu");
}

// A campaign fight is started again by loading the Main scene; survival goes through the menu
// instead.
void UIPause::ClickRetry() {
    if (BadLogic::bSurvival) {
        // Another survival run takes a ticket: back to the entry screen over the menu, not into a campaign level.
        BadLogic::bSurvivalReady = true;
        LeaveFight(SceneName::Menu, "pause_retry");
        return;
    }
    LeaveFight(SceneName::Main, "pause_retry");
}

namespace {
engine::GameObject* BuildPause() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIPause", nullptr, {800, 620}, "PAUSED", false);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UIPause>();
    ui->Anim = parts.popup;
    auto* c = parts.content->transform();
    // The buttons are 110 high and 130 apart, which leaves a gap of 20 between them.
    ui->btnExit = ScreenKit::Button("BtnExit", c, "RESUME", "ui/ButtonGreen", {0, 130}, {420, 110});
    ui->btnRetry = ScreenKit::Button("BtnRetry", c, "RETRY", "ui/ButtonOrange", {0, 0}, {420, 110});
    ui->btnHome = ScreenKit::Button("BtnHome", c, "MENU", "ui/ButtonOrange", {0, -130}, {420, 110});
    engine::Ref<UIPause> self(ui);
    // Turns a member function into a click callback that checks the Ref first, so a click arriving
    // after the screen is destroyed does nothing.
    auto bind = [self](void (UIPause::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    ui->btnExit->Register(bind(&UIPause::Hide));
    ui->btnRetry->Register(bind(&UIPause::ClickRetry));
    ui->btnHome->Register(bind(&UIPause::ClickHome));
    return root;
}
}  // namespace

// kTemplate has to match MenuCantro::pathPrefix, by which ClickPause finds the screen.
void UIPause::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildPause); }

}  // namespace game
