// The revival offer and its template.
#include "game/fight/survival/UIRevival.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/survival/SurvivalManager.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Runs the offer to continue a lost survival run. Start opens the popup, and the gauge begins only
// when the popup's show callback arrives; Update then drains it, looks for a video becoming ready
// and lets the bot choose. Acceptance goes through ClickVideo or ClickGem into Revive, refusal
// through Exit, and done_ makes whichever comes first the only outcome SurvivalManager hears of.
// bRevival marks a video in progress, while gaugeStopped_ keeps the gauge from starting after the
// player has tried to accept.
void UIRevival::SetReady(bool ready) {
    bReady = ready;
    if (auto* b = btnVideo.get()) b->Block(!ready);
    WidgetKit::SetActive(rectBlock, !ready);
    polling_ = !ready;
}

void UIRevival::Start() {
    SetReady(RewardedVideo::Ready());
    WidgetKit::SetText(textGem, std::to_string(priceGem));
    engine::Ref<UIRevival> self(this);
    // The buttons may be used before this callback comes, so a stopped gauge or a settled offer
    // must not be started here. The Ref covers a popup destroyed in the meantime.
    auto opened = [self] {
        auto* p = self.get();
        if (!p || p->gaugeStopped_ || p->done_) return;
        p->timer = p->duration;
        p->ratio = 1;
        p->bFilling = true;
    };
    if (auto* a = animPop.get())
        a->show(opened);
    else
        opened();
    WidgetKit::PlayUI("UI_Popup_Open");
}

void UIRevival::Update() {
    if (done_) return;
    // SetReady(true) also clears polling_, so the button is unblocked once and not again each
    // frame.
    if (polling_ && RewardedVideo::Ready()) SetReady(true);
    if (bFilling) {
        timer -= engine::Time::unscaledDeltaTime;
        // With the default 7 seconds, 1.75 seconds gone leave timer at 5.25 and ratio at 0.75. A
        // duration of zero gives ratio 0 instead of a division by zero. The last step can take
        // timer below zero, hence the clamp on the image.
        ratio = duration > 0 ? timer / duration : 0;
        if (auto* img = imgFill.get()) img->fillAmount = engine::mathf::Clamp01(ratio);
        if (timer <= 0) {
            bFilling = false;
            Exit();
            return;
        }
    }
    // The bot revives with a video when one is ready, else with gems when it has them, else lets the offer go.
    if (AutoPlay::bEnabled && !bRevival && (botLook_ += engine::Time::unscaledDeltaTime) >= 1.f) {
        // Frame times can't lift this back to the one-second threshold, so the bot chooses once
        // per offer.
        botLook_ = -1e9f;
        auto* wallet = CoinManager::Instance();
        if (bReady) {
            spdlog::info("bot: revival with a video");
            ClickVideo();
        } else if (wallet && wallet->Gem() >= priceGem) {
            spdlog::info("bot: revival for {} gems", priceGem);
            ClickGem();
        } else {
            spdlog::info("bot: no revival");
            Exit();
        }
    }
}

void UIRevival::ClickVideo() {
    if (done_ || bRevival || !bReady) return;
    Manager::ShowWaiting();
    // The button is blocked directly because SetReady(false) would turn polling on, and Update
    // could then unblock it while the video is up.
    if (auto* b = btnVideo.get()) b->Block(true);
    WidgetKit::SetActive(rectBlock, true);
    bFilling = false;
    gaugeStopped_ = true;
    polling_ = false;
    // Set before Show, so that even a callback arriving at once finds the flag to clear. Until
    // then it turns away further video and gem clicks and holds the bot back.
    bRevival = true;
    engine::Ref<UIRevival> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            // Comes before the popup check, so the waiting screen is taken down even if the popup
            // is gone by now.
            Manager::HideWaiting();
            auto* p = self.get();
            if (!p) return;
            p->bRevival = false;
            if (watched)
                p->Revive();
            else
                p->SetReady(false);  // nothing granted; wait for the next video
        },
        kPlacement);
}

void UIRevival::ClickGem() {
    if (done_ || bRevival) return;
    // The gauge stops before the wallet is asked, so a not-enough popup doesn't run against the
    // clock. It stays stopped if the purchase fails.
    bFilling = false;
    gaugeStopped_ = true;
    auto* wallet = CoinManager::Instance();
    if (!wallet || !wallet->CheckGem(priceGem)) return;  // the wallet shows its not-enough popup; the offer stays
    // The amount is a signed change: negative spends, positive pays out.
    wallet->PurchaseGem(-priceGem, false);
    Revive();
}

void UIRevival::Revive() {
    if (done_) return;
    // Set before hiding, so a click during the closing animation can't start a second outcome.
    done_ = true;
    // Captures nothing of the popup, since OnDisable destroys it and the callback must not depend
    // on it.
    auto revived = [] {
        if (auto* m = SurvivalManager::Instance()) m->Revival();
    };
    if (auto* a = animPop.get())
        a->hide([revived] { revived(); });
    else
        revived();
}

void UIRevival::Exit() {
    if (done_) return;
    done_ = true;
    bFilling = false;
    // A refusal is reported at once, before the popup hides; Revive waits for the hide callback
    // instead.
    if (auto* m = SurvivalManager::Instance()) m->NonRevival();
    if (auto* a = animPop.get())
        a->hide();
    else
        gameObject()->SetActive(false);
}

void UIRevival::OnDisable() {
    StopAllCoroutines();
    // A hidden offer is finished: the object goes with it, and the next offer needs a new instance
    // of the template.
    engine::Destroy(gameObject());
}

namespace {
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

engine::GameObject* BuildRevival() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIRevival", nullptr, {1000, 680}, "REVIVE?", false);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UIRevival>();
    ui->animPop = parts.popup;
    auto* c = parts.content->transform();
    WidgetKit::Label("Hint", c, "Get back into the fight with half your health.", 38, {0, 190}, {900, 60}, kInk);
    auto* back = engine::UIBuilder::CreateImage("Gauge", c, {0.3f, 0.27f, 0.24f, 1});
    back->rectTransform()->SetSize({760, 40}).SetPosition({0, 110});
    back->raycastTarget = false;
    auto* fill = engine::UIBuilder::CreateImage("Fill", back->transform(), {0.93f, 0.55f, 0.12f, 1});
    fill->rectTransform()->Stretch();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    ui->imgFill = fill;
    ui->btnGem = ScreenKit::Button("BtnGem", c, "", "ui/ButtonGreen", {-210, -30}, {360, 130});
    auto* gem = engine::UIBuilder::CreateImage("Gem", ui->btnGem->transform(), engine::Color::White(), "ui/IconGem");
    gem->rectTransform()->SetSize({64, 64}).SetPosition({-70, 0});
    gem->raycastTarget = false;
    // The text is only a placeholder; Start overwrites it with priceGem.
    ui->textGem = WidgetKit::Label("Price", ui->btnGem->transform(), "50", 50, {40, 0}, {180, 70}, engine::Color::White());
    ui->btnVideo = ScreenKit::Button("BtnVideo", c, "VIDEO", "ui/ButtonOrange", {210, -30}, {360, 130});
    auto* block = engine::UIBuilder::CreateImage("rectBlock", ui->btnVideo->transform(), {0.3f, 0.3f, 0.32f, 0.65f});
    block->rectTransform()->Stretch();
    // Unlike the gauge and the gem icon, this overlay takes pointer hits. SetReady shows it while
    // no video is ready.
    block->raycastTarget = true;
    ui->rectBlock = block->gameObject();
    ui->btnExit = ScreenKit::Button("BtnNo", c, "NO, THANKS", "ui/ButtonOrange", {0, -200}, {420, 100});
    engine::Ref<UIRevival> self(ui);
    // Wraps a method in a callback that holds a Ref, so a click after the popup's destruction does
    // nothing.
    auto bind = [self](void (UIRevival::*f)()) {
        return [self, f] {
            if (auto* p = self.get()) (p->*f)();
        };
    };
    ui->btnGem->Register(bind(&UIRevival::ClickGem));
    ui->btnVideo->Register(bind(&UIRevival::ClickVideo));
    ui->btnExit->Register(bind(&UIRevival::Exit));
    return root;
}
}  // namespace

void UIRevival::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildRevival); }

}  // namespace game
