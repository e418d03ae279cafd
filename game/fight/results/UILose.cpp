// The lose screen's buttons and its template.
#include "game/fight/results/UILose.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/StarTrack.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/services/AllInOne.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

void UILose::Start() {
    if (!BadLogic::bTutorial && !tStar) tStar = GifDropDailyManager::AttachTo(transform());
    engine::Ref<GifDropDailyManager> track = tStar;
    if (auto* pop = GetComponent<AnimatorPopUpScript>())
        pop->show([track] {
            if (auto* m = MusicManager::Instance()) m->PlayOneShot("BGLose");
            if (auto* t = track.get()) t->Show();
        });
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
}

void UILose::Update() {
    if (polling_) {
        auto* ads = AllInOne::Instance();
        if (ads && ads->CheckVideoReward()) {
            polling_ = false;
            if (btnSkip) btnSkip->Block(false);
        }
    }
    if (AutoPlay::bEnabled && !wired_ && (botLook_ += engine::Time::unscaledDeltaTime) >= 1.f && !GifDropDailyManager::Busy())
        ClickReplay();
}

void UILose::ClickSkip() {
    if (btnSkip) btnSkip->Block(true);
    engine::Ref<UILose> self(this);
    auto* ads = AllInOne::Instance();
    if (!ads) return;
    int level = LevelData::LevelPlay();
    ads->ShowVideoReward(
        [self](bool watched) {
            auto* p = self.get();
            if (!p) return;
            if (!watched) {
                p->polling_ = true;
                return;
            }
            if (auto* manager = EnemyManager::Instance()) manager->OnEndLevel(true);
            p->ClickReplay();
        },
        "skiplevel_" + std::to_string(level), level);
}

void UILose::ClickReplay() {
    if (wired_) return;
    wired_ = true;
    LeaveFight(SceneName::Main, "lose_replay");
}

void UILose::ClickToMenu() {
    if (wired_) return;
    wired_ = true;
    LeaveFight(SceneName::Menu, "lose_tomenu");
}

void UILose::ClickUpgrade() {
    if (wired_) return;
    BadLogic::bUpgrade = true;
    wired_ = true;
    LeaveFight(SceneName::Menu, "lose_tomenu");
}

void UILose::ClickBuyHero() { ClickToMenu(); }

namespace {
engine::GameObject* BuildLose() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UILose", nullptr, {1000, 700}, "DEFEAT", false);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UILose>();
    auto* c = parts.content->transform();
    ui->btnSkip = ScreenKit::Button("BtnSkip", c, "SKIP LEVEL", "ui/ButtonOrange", {0, 170}, {420, 100});
    ui->btnSkip->Block(true);
    ui->btnReplay = ScreenKit::Button("BtnReplay", c, "REPLAY", "ui/ButtonGreen", {0, 50}, {420, 100});
    ui->btnUpgrade = ScreenKit::Button("BtnUpgrade", c, "UPGRADE", "ui/ButtonGreen", {-220, -80}, {400, 100});
    ui->btnBuyHero = ScreenKit::Button("BtnBuyHero", c, "HEROES", "ui/ButtonGreen", {220, -80}, {400, 100});
    ui->btnToMenu = ScreenKit::Button("BtnToMenu", c, "MENU", "ui/ButtonOrange", {0, -210}, {420, 100});
    engine::Ref<UILose> self(ui);
    auto bind = [self](void (UILose::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    ui->btnSkip->Register(bind(&UILose::ClickSkip));
    ui->btnReplay->Register(bind(&UILose::ClickReplay));
    ui->btnUpgrade->Register(bind(&UILose::ClickUpgrade));
    ui->btnBuyHero->Register(bind(&UILose::ClickBuyHero));
    ui->btnToMenu->Register(bind(&UILose::ClickToMenu));
    return root;
}
}  // namespace

void UILose::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildLose); }

}  // namespace game
