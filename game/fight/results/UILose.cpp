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
#include "game/fight/tutorial/TutorialLoseUpgrade.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"

namespace game {

void UILose::Awake() { TutorialLoseUpgrade::CreateFor(LevelData::CurrentLevel.get()); }

void UILose::Start() {
    // tStar stays null in the tutorial; the callback below tests for that and still plays the
    // music.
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
    // The bot's clock adds up only while the bot is on and no exit is taken, and the star track is
    // asked only after a full second. ClickReplay sets wired_, so this fires once.
    if (AutoPlay::bEnabled && !wired_ && (botLook_ += engine::Time::unscaledDeltaTime) >= 1.f && !GifDropDailyManager::Busy())
        ClickReplay();
}

// wired_ stays false while the video is up, because an unwatched one must leave the screen usable.
// The other exits therefore still work, and the answer has to check again.
void UILose::ClickSkip() {
    if (wired_) return;
    if (btnSkip) btnSkip->Block(true);
    if (videoSkip) videoSkip->Disarm();
    engine::Ref<UILose> self(this);
    int level = LevelData::LevelPlay();
    RewardedVideo::Show(
        [self](bool watched) {
            auto* p = self.get();
            // Another exit may have been taken, or the screen destroyed, before the answer came;
            // then the level is not skipped.
            if (!p || p->wired_) return;
            if (!watched) {
                // Skip stays blocked until the watcher finds a video ready again.
                if (p->videoSkip) p->videoSkip->Arm();
                return;
            }
            // The level end goes first, since ClickReplay starts leaving the fight.
            if (auto* manager = EnemyManager::Instance()) manager->OnEndLevel(true);
            p->ClickReplay();
        },
        "skiplevel_" + std::to_string(level));
}

// The exits share wired_: the first to run sets it and later presses do nothing, so one screen
// leaves the fight once.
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
    // Set after the guard, so a press that comes too late leaves the flag alone. Otherwise this is
    // the same exit as ClickToMenu, down to its tag.
    BadLogic::bUpgrade = true;
    wired_ = true;
    LeaveFight(SceneName::Menu, "lose_tomenu");
}

void UILose::ClickBuyHero() { ClickToMenu(); }

namespace {
engine::GameObject* BuildLose() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UILose", nullptr, UILose::kFrame, "DEFEAT", false);
    parts.frame->SetPosition({0, UILose::kFrameRise});
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UILose>();
    auto* c = parts.content->transform();
    // Inside the panel, top to bottom: skip, replay, upgrade and heroes, menu, the star track's row.
    ui->btnSkip = ScreenKit::Button("BtnSkip", c, "SKIP LEVEL", "ui/ButtonOrange", {0, 200}, {420, 96});
    ui->btnSkip->Block(true);
    ui->videoSkip = ui->btnSkip->gameObject()->AddComponent<VideoReadyButton>();
    // Armed at build time, unlike the continue offer, which waits for Play.
    ui->videoSkip->Arm();
    // Rows are 108 units apart and buttons 96 high, which leaves gaps of 12; the paired buttons
    // below, 400 wide at -220 and 220, leave 40 between them.
    ui->btnReplay = ScreenKit::Button("BtnReplay", c, "REPLAY", "ui/ButtonGreen", {0, 92}, {420, 96});
    ui->btnUpgrade = ScreenKit::Button("BtnUpgrade", c, "UPGRADE", "ui/ButtonGreen", {-220, -16}, {400, 96});
    ui->btnBuyHero = ScreenKit::Button("BtnBuyHero", c, "HEROES", "ui/ButtonGreen", {220, -16}, {400, 96});
    ui->btnToMenu = ScreenKit::Button("BtnToMenu", c, "MENU", "ui/ButtonOrange", {0, -124}, {420, 96});
    auto* track = engine::UIBuilder::CreateRect("StarTrack", c);
    track->SetSize({860, 60}).SetPosition({0, -225});
    ui->rectStarTrack = track;
    engine::Ref<UILose> self(ui);
    // Turns a member function into a click handler; through the Ref, a press after the screen is
    // destroyed does nothing.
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
