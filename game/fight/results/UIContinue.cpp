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
#include "game/services/AllInOne.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

void UIContinue::Play(float duration, std::function<void(bool)> callback) {
    cb = std::move(callback);
    fill = 1;
    time = timer = duration;
    if (btnNo) btnNo->gameObject()->SetActive(false);
    bShowNo = false;
    counting_ = true;
    if (textTime) textTime->text = std::to_string(int(std::trunc(timer + 1)));
}

void UIContinue::Update() {
    if (polling_) {
        auto* ads = AllInOne::Instance();
        if (ads && ads->CheckVideoReward()) {
            polling_ = false;
            if (btnYes) btnYes->Block(false);
        }
    }
    if (!counting_) return;
    if (endMark_) {
        counting_ = false;
        Close(false);
        return;
    }
    timer -= engine::Time::unscaledDeltaTime;
    if (!bShowNo && timer <= 4.5f) {
        bShowNo = true;
        if (btnNo) btnNo->gameObject()->SetActive(true);
    }
    fill = time > 0 ? std::clamp(timer / time, 0.f, 1.f) : 0.f;
    if (imgFill) imgFill->rectTransform()->SetSize({600 * fill, 30});
    if (textTime) textTime->text = std::to_string(std::max(0, int(std::trunc(timer + 1))));
    if (fill == 0) endMark_ = true;
}

void UIContinue::ClickYes() {
    counting_ = false;
    if (btnYes) btnYes->Block(true);
    if (btnNo) {
        btnNo->gameObject()->SetActive(true);
        btnNo->Block(true);
    }
    engine::Ref<UIContinue> self(this);
    auto answer = [self](bool watched) {
        auto* p = self.get();
        if (!p) return;
        if (watched) {
            p->Close(true);
            return;
        }
        if (p->btnNo) p->btnNo->Block(false);
        p->polling_ = true;
    };
    auto* ads = AllInOne::Instance();
    if (!ads)
        answer(false);
    else
        ads->ShowVideoReward(answer, "revival_", LevelData::LevelPlay());
}

void UIContinue::ClickNo() {
    counting_ = false;
    Close(false);
}

void UIContinue::Close(bool outcome) {
    if (closed_) return;
    closed_ = true;
    bRevival = outcome;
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
    ui->textTime = ScreenKit::Label("Time", c, "5", 140, {0, 110}, {300, 160});
    auto* fill = engine::UIBuilder::CreateImage("Fill", c, {0.95f, 0.6f, 0.1f, 1});
    fill->rectTransform()->SetSize({600, 30}).SetPosition({0, 0});
    ui->imgFill = fill;
    ui->btnYes = ScreenKit::Button("BtnYes", c, "REVIVE", "ui/ButtonGreen", {0, -110}, {380, 110});
    ui->btnYes->Block(true);
    ui->btnNo = ScreenKit::Button("BtnNo", c, "NO, THANKS", "ui/ButtonOrange", {0, -230}, {380, 90});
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
