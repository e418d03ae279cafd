// The continue offer: a real-time countdown, the video on Yes, and one outcome.
#include "game/fight/results/UIContinue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/levels/LevelData.h"
#include "game/fight/results/ScreenKit.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"

namespace game {

// Starts the countdown with a full gauge; Update then drives it. One instance serves one offer, as
// endMark_ and closed_ are not reset here.
void UIContinue::Play(float duration, std::function<void(bool)> callback) {
    cb = std::move(callback);
    fill = 1;
    time = timer = duration;
    if (btnNo) btnNo->gameObject()->SetActive(false);
    bShowNo = false;
    counting_ = true;
    // The whole seconds the countdown's first frame shows ("5" for 5 s), never one more.
    if (textTime) textTime->text = std::to_string(std::max(0, int(std::ceil(timer))));
    if (videoYes) videoYes->Arm();
}

void UIContinue::Update() {
    if (!counting_) return;
    // The gauge ran out on the frame before, so it is seen empty for a frame ahead of the close. A
    // Yes pressed in between clears counting_ and keeps the offer open.
    if (endMark_) {
        counting_ = false;
        Close(false);
        return;
    }
    timer -= engine::Time::unscaledDeltaTime;
    // In a 5 s offer No appears after half a second.
    if (!bShowNo && timer <= 4.5f) {
        bShowNo = true;
        if (btnNo) btnNo->gameObject()->SetActive(true);
    }
    // With 2 s left of 5 the gauge is 0.4, thus 240 units wide. A zero duration counts as empty
    // instead of dividing by zero.
    fill = time > 0 ? std::clamp(timer / time, 0.f, 1.f) : 0.f;
    if (imgFill) imgFill->rectTransform()->SetSize({600 * fill, 30});
    // 3.2 s left shows 4, and a long last frame that ends at -2.5 s shows 0, not -1.
    if (textTime) textTime->text = std::to_string(std::max(0, int(std::trunc(timer + 1))));
    if (fill == 0) endMark_ = true;
}

void UIContinue::ClickYes() {
    if (closed_) return;
    // The countdown stops for good: after an unwatched video the player chooses without a time
    // limit.
    counting_ = false;
    if (videoYes) videoYes->Disarm();
    if (btnYes) btnYes->Block(true);
    // With counting_ off, Update no longer reveals No, so it is shown here, blocked until the
    // video's answer.
    if (btnNo) {
        btnNo->gameObject()->SetActive(true);
        btnNo->Block(true);
    }
    // The answer may come after the offer is destroyed, so it holds a Ref and tests it.
    engine::Ref<UIContinue> self(this);
    auto answer = [self](bool watched) {
        auto* p = self.get();
        if (!p) return;
        if (watched) {
            p->Close(true);
            return;
        }
        if (p->closed_) return;
        if (p->btnNo) p->btnNo->Block(false);
        if (p->videoYes) p->videoYes->Arm();
    };
    RewardedVideo::Show(answer, "revival_");
}

void UIContinue::ClickNo() {
    counting_ = false;
    Close(false);
}

// Timeout, No and a watched video all end here, and the first one wins. closed_ is set before the
// callback runs, so a callback that leads back here changes nothing.
void UIContinue::Close(bool outcome) {
    if (closed_) return;
    closed_ = true;
    bRevival = outcome;
    if (videoYes) videoYes->Disarm();
    if (btnYes) btnYes->Block(true);
    if (btnNo) btnNo->Block(true);
    auto report = std::move(cb);
    cb = nullptr;
    if (report) report(outcome);
    engine::Destroy(gameObject());
}

namespace {
engine::GameObject* BuildContinue() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIContinue", nullptr, {900, 600}, "CONTINUE?", false);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UIContinue>();
    auto* c = parts.content->transform();
    // Inside the panel, top to bottom: the seconds, the gauge, Yes, No.
    ui->textTime = ScreenKit::Label("Time", c, "5", 130, {0, 130}, {300, 140});
    auto* fill = engine::UIBuilder::CreateImage("Fill", c, {0.95f, 0.6f, 0.1f, 1});
    fill->rectTransform()->SetSize({600, 30}).SetPosition({0, 35});
    ui->imgFill = fill;
    ui->btnYes = ScreenKit::Button("BtnYes", c, "REVIVE", "ui/ButtonGreen", {0, -40}, {380, 100});
    // Yes stays blocked until Play arms the watcher and a video is ready.
    ui->btnYes->Block(true);
    ui->videoYes = ui->btnYes->gameObject()->AddComponent<VideoReadyButton>();
    ui->btnNo = ScreenKit::Button("BtnNo", c, "NO, THANKS", "ui/ButtonOrange", {0, -150}, {380, 80});
    engine::Ref<UIContinue> self(ui);
    ui->btnYes->Register([self] {
        if (auto* p = self.get()) p->ClickYes();
    });
    ui->btnNo->Register([self] {
        if (auto* p = self.get()) p->ClickNo();
    });
    root->SetActive(true);
    return root;
}
}  // namespace

void UIContinue::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildContinue); }

}  // namespace game
