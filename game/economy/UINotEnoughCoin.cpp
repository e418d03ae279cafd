// The not-enough-currency popup and its template.
#include "game/economy/UINotEnoughCoin.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/PopupBuilder.h"

namespace game {

// Tells the player how much of a currency they have and need, and offers the shop, a way out or,
// for coins, a rewarded video that pays the shortfall. Show comes first: it connects the buttons,
// picks the panel and arms the video button if the shortfall and the videos already used allow it.
// A tap on that button leads through ClickVideo to CallbackVideo, which pays the wallet and hides
// the popup. A popup that has been shown destroys itself when it is disabled. The functions at the
// end build the template whose references these methods use.
void UINotEnoughCoin::Show(bool gem, const std::string& cur, const std::string& need, int e) {
    engine::Ref<UINotEnoughCoin> self(this);
    // Makes a click handler from a member function. The handler holds a Ref and tests it on each
    // click, as it outlives this call.
    auto handler = [self](void (UINotEnoughCoin::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    if (auto* b = btnYes.get()) b->Register(handler(&UINotEnoughCoin::ClickYes));
    if (auto* b = btnExit.get()) b->Register(handler(&UINotEnoughCoin::ClickExit));
    if (auto* b = btnVideo.get()) {
        b->Register(handler(&UINotEnoughCoin::ClickVideo));
        // Blocked from the start; making it usable is left to videoReady, which is armed below for
        // coins only.
        b->Block(true);
    }
    bGem = gem;
    if (auto* r = rectGem.get()) r->SetActive(gem);
    if (auto* r = rectCoin.get()) r->SetActive(!gem);
    // Only the texts of the visible panel are written; the hidden one keeps its template values.
    if (auto* t = (gem ? textGemCur : textCoinCur).get()) t->text = cur;
    if (auto* t = (gem ? textGemNeed : textCoinNeed).get()) t->text = need;
    // From here on OnDisable destroys the object.
    shown_ = true;
    if (auto* a = animPop.get())
        a->show();
    else
        gameObject()->SetActive(true);
    if (gem) return;
    countVideo = GameData::VideoNotEnoughCoin();
    // A shortfall that is not a positive number has nothing for a video to pay.
    if (e > 0 && e <= kMaxVideoCoins && countVideo < maxVideo) {
        // Kept for CallbackVideo, which pays after the video has ended. A shortfall of 350, if
        // within the limit, shows "+350" and pays 350 coins; one above kMaxVideoCoins gets no
        // offer at all, not a reduced one.
        coinVideo = e;
        if (auto* t = textVideo.get()) t->text = "+" + std::to_string(e);
        if (auto* v = videoReady.get()) v->Arm();
    }
}

void UINotEnoughCoin::ClickVideo() {
    // The popup cannot be closed by its exit button while the video is up; CallbackVideo releases
    // that button whatever the outcome.
    if (auto* b = btnExit.get()) b->Block(true);
    if (auto* b = btnVideo.get()) b->Block(true);
    engine::Ref<UINotEnoughCoin> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* p = self.get()) p->CallbackVideo(watched);
        },
        kPlacement);
}

void UINotEnoughCoin::CallbackVideo(bool b) {
    if (b) {
        if (auto* wallet = CoinManager::Instance()) wallet->PurchaseCoin(coinVideo);
        // Counted and saved only for a watched video, so one that was broken off does not use up
        // an offer.
        ++countVideo;
        GameData::SetVideoNotEnoughCoin(countVideo);
        if (auto* a = animPop.get()) a->hide();
    } else if (auto* v = videoReady.get()) {
        // The popup stays open after an unwatched video, and arming again lets the button that
        // ClickVideo blocked become usable once more.
        v->Arm();
    }
    if (auto* y = btnYes.get()) y->Block(false);
    if (auto* x = btnExit.get()) x->Block(false);
}

void UINotEnoughCoin::ClickYes() {
    if (auto* a = animPop.get()) a->hide();
    // The popup was hidden first, so a player already in the shop simply returns to it.
    if (BadLogic::bInShop) return;
    // The menu opens its shop itself (with its waiting overlay); elsewhere the shop opens on the current scene.
    if (auto* hub = Marlok::EventDispatcher::Existing(); hub && hub->ListenerCount(EventID::OpenShop) > 0) {
        hub->PostEvent(EventID::OpenShop);
        return;
    }
    // On top of the current scene, without the waiting overlay; a build without the shop says so in the log.
    Manager::OpenOnTop(SceneName::InApp, false);
}

void UINotEnoughCoin::ClickExit() {
    if (auto* a = animPop.get()) a->hide();
}

void UINotEnoughCoin::OnDisable() {
    // Being disabled before Show has run, as can happen to a fresh instance, does not destroy the
    // object.
    if (shown_) engine::Destroy(gameObject());
}

namespace {
using engine::UIBuilder;

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int size, engine::Vec2 pos,
                    engine::Vec2 box, engine::Color color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* t = UIBuilder::CreateText(name, parent, text, size, align, color);
    t->rectTransform()->SetSize(box).SetPosition(pos);
    // Labels take no pointer hits, so the reward text does not catch taps meant for the video
    // button under it.
    t->raycastTarget = false;
    return t;
}

/// One currency's layout: its icon, "You have" and "You need" rows.
engine::GameObject* CurrencyPanel(const std::string& name, engine::Transform* parent, const std::string& icon,
                                  const std::string& heading, engine::Text*& cur, engine::Text*& need) {
    const engine::Color ink{0.22f, 0.17f, 0.12f, 1}, accent{0.85f, 0.2f, 0.15f, 1};
    auto* panel = UIBuilder::CreateRect(name, parent);
    // Both currency panels fill the same area and overlap; Show leaves one of them active.
    panel->Stretch();
    Label("Heading", panel->transform(), heading, 44, {0, 150}, {860, 60}, ink);
    auto* img = UIBuilder::CreateImage("Icon", panel->transform(), engine::Color::White(), icon);
    img->rectTransform()->SetSize({150, 150}).SetPosition({-250, 20});
    img->preserveAspect = true;
    img->raycastTarget = false;
    Label("HaveLabel", panel->transform(), "You have", 40, {40, 70}, {300, 56}, ink, engine::TextAnchor::MiddleLeft);
    // The two amounts go back through the reference parameters because Show rewrites them later;
    // the other labels are fixed.
    cur = Label("Have", panel->transform(), "0", 48, {300, 70}, {260, 56}, ink, engine::TextAnchor::MiddleRight);
    Label("NeedLabel", panel->transform(), "You need", 40, {40, -10}, {300, 56}, ink, engine::TextAnchor::MiddleLeft);
    need = Label("Need", panel->transform(), "+0", 48, {300, -10}, {260, 56}, accent, engine::TextAnchor::MiddleRight);
    return panel->gameObject();
}

UIButton* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label, const std::string& sprite,
                     engine::Vec2 pos, engine::Vec2 size) {
    auto* b = UIBuilder::CreateButton(name, parent, label);
    auto* img = b->GetComponent<engine::Image>();
    img->SetSprite(sprite);
    auto* rt = engine::RectTransform::Of(b);
    rt->SetSize(size).SetPosition(pos);
    if (auto* t = b->transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) {
            text->color = engine::Color::White();
            text->fontSize = 46;
        }
    // Covers the whole button with a dark tint in the button's own shape, and starts hidden.
    auto* block = UIBuilder::CreateImage("block", b->transform(), {0.25f, 0.25f, 0.28f, 0.7f}, sprite);
    block->rectTransform()->Stretch();
    block->gameObject()->SetActive(false);
    return b->gameObject()->AddComponent<UIButton>();
}

engine::GameObject* BuildTemplate() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UINotEnoughCoin", nullptr, {1000, 660}, "NOT ENOUGH", true);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UINotEnoughCoin>();
    ui->animPop = parts.popup;
    auto* content = parts.content->transform();
    // CurrencyPanel needs plain pointers to write to, so the texts pass through these locals
    // before they are stored in the popup's Ref members.
    engine::Text *coinCur = nullptr, *coinNeed = nullptr, *gemCur = nullptr, *gemNeed = nullptr;
    ui->rectCoin = CurrencyPanel("CoinPanel", content, "ui/IconCoin", "You are short of coins", coinCur, coinNeed);
    ui->rectGem = CurrencyPanel("GemPanel", content, "ui/IconGem", "You are short of gems", gemCur, gemNeed);
    ui->textCoinCur = coinCur;
    ui->textCoinNeed = coinNeed;
    ui->textGemCur = gemCur;
    ui->textGemNeed = gemNeed;
    ui->btnYes = MakeButton("BtnYes", content, "SHOP", "ui/ButtonGreen", {-190, -170}, {340, 110});
    ui->btnYes->gameObject()->AddComponent<X2Anim>()->SetValueS(0.06f);
    ui->btnVideo = MakeButton("BtnVideo", content, "", "ui/ButtonOrange", {190, -170}, {340, 110});
    auto* videoIcon = UIBuilder::CreateImage("VideoIcon", ui->btnVideo->transform(), engine::Color::White(), "ui/IconVideo");
    videoIcon->rectTransform()->Place({0, 0.5f}, {60, 0}, {70, 70});
    videoIcon->raycastTarget = false;
    // With the caption at index 0, this moves the icon ahead of the "block" child MakeButton has
    // already added, so the tint lies over the icon too. The reward text follows at index 2 for
    // the same reason.
    videoIcon->transform()->SetSiblingIndex(1);
    ui->textVideo = Label("Reward", ui->btnVideo->transform(), "+0", 44, {30, 0}, {220, 80}, engine::Color::White());
    ui->textVideo->transform()->SetSiblingIndex(2);
    ui->videoReady = ui->btnVideo->gameObject()->AddComponent<VideoReadyButton>();
    // Links the arming component to the button it serves; Show and CallbackVideo only call Arm.
    ui->videoReady->button = ui->btnVideo;
    ui->btnExit = MakeButton("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    // Replaces the position MakeButton gave: the button hangs on the frame's top right corner,
    // shifted 20 units left and down.
    engine::RectTransform::Of(ui->btnExit.get())->Place({1, 1}, {-20, -20}, {96, 96});
    return root;
}
}  // namespace

void UINotEnoughCoin::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildTemplate); }

}  // namespace game
