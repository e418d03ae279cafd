// The hero card popups and their templates.
#include "game/screens/heroes/CardPopups.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/screens/heroes/BuyHeroTutorial.h"
#include "game/screens/heroes/HeroFigures.h"
#include "game/shell/uikit/AnimED.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/ShowTapContinue.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
namespace {
// Serves two popups that follow each other when a hero is unlocked. The confirm popup takes a yes
// and a no action through SETUP, runs the one chosen, and after a yes that returned true opens the
// hero-shown popup once it has closed. That second popup shows either a new hero or a conversion
// into coins or gems, and credits the conversion when it is closed. SETUP re-arms the one-time
// flags of both, so it has to be called for each opening. RegisterCardPopups ties the builders to
// the template paths, one of which Yes instantiates from.
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};
/// Real seconds between the flips of the new hero's light.
constexpr float kGlowBlink = 0.4f;

// Does nothing when the popup has no such picture. A null sprite is written through as it is, so
// an earlier hero's picture does not stay behind.
void ShowSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    auto* img = image.get();
    if (!img) return;
    img->sprite = sprite;
    img->preserveAspect = true;
}
}  // namespace

void UICharacterShow::Start() {
    if (auto* b = btnOk.get())
        b->Register([self = engine::Ref<UICharacterShow>(this)] {
            if (auto* s = self.get()) s->Close();
        });
}

// Prepares one opening. The confirm popup keeps this object and calls SETUP again for the next
// hero, so `paid_` has to be reset here or a later conversion would not be credited.
void UICharacterShow::SETUP(std::shared_ptr<engine::Sprite> sprite, TYPE_UNLOCK type, int amount) {
    typeUl = type;
    iValueReward = amount;
    paid_ = false;
    if (type != TYPE_UNLOCK::None) ShowSprite(imgConvert, sprite);
    ShowSprite(imgPreview, sprite);
    // ShowEnd goes to the animator as its callback and picks the panel; without an animator it
    // runs at once, so the popup never depends on the animation to get its content.
    if (auto* a = Anim.get())
        a->show([self = engine::Ref<UICharacterShow>(this)] {
            if (auto* s = self.get()) s->ShowEnd();
        });
    else
        ShowEnd();
    if (auto* fx = UIEffectManager::Instance()) fx->PlayEffectBuyHero();
    WidgetKit::PlayUI("UI_Popup_Open");
}

// Picks the panel by `typeUl`. With None the "Show" panel is on and the work ends there; with Gold
// and 500 the "Convert" panel and its coin row are on, and the row shows 500 as
// CoinManager::Convert writes it.
void UICharacterShow::ShowEnd() {
    WidgetKit::PlayUI("UI_Unlock");
    const bool fresh = typeUl == TYPE_UNLOCK::None;
    WidgetKit::SetActive(rectShow, fresh);
    WidgetKit::SetActive(rectConvert, !fresh);
    if (fresh) return;
    // Both rows are set, not just the wanted one: they lie at the same place, and a reused popup
    // may still have the other one on.
    WidgetKit::SetActive(rectGold, typeUl == TYPE_UNLOCK::Gold);
    WidgetKit::SetActive(rectGem, typeUl == TYPE_UNLOCK::Gem);
    if (typeUl == TYPE_UNLOCK::Gold) WidgetKit::SetText(textCoin, CoinManager::Convert(iValueReward));
    if (typeUl == TYPE_UNLOCK::Gem) WidgetKit::SetText(textGem, CoinManager::Convert(iValueReward));
}

void UICharacterShow::Close() {
    // A second press while the popup closes pays nothing more.
    if (!paid_) {
        // Set before the wallet is looked up, so the one chance per SETUP is used up even when
        // there is no wallet or the amount is 0.
        paid_ = true;
        if (auto* wallet = CoinManager::Instance(); wallet && iValueReward > 0) {
            // The amount is passed as a positive number to credit it; a card's purchase passes its
            // price negated to the same two methods. A type of None matches neither line and
            // credits nothing.
            if (typeUl == TYPE_UNLOCK::Gold) wallet->PurchaseCoin(iValueReward);
            if (typeUl == TYPE_UNLOCK::Gem) wallet->PurchaseGem(iValueReward, false);
        }
    }
    // Captures nothing of the popup, so it can run from the hide animation without relying on this
    // object.
    auto destroyEffect = [] {
        if (auto* fx = UIEffectManager::Instance()) fx->DestroyEffectBuyHero();
    };
    if (auto* a = Anim.get())
        a->hide(destroyEffect);
    else {
        destroyEffect();
        gameObject()->SetActive(false);
    }
    WidgetKit::PlayUI("UI_Back");
}

void UIConfirmUnlockCharacter::Start() {
    engine::Ref<UIConfirmUnlockCharacter> self(this);
    if (auto* b = btnYes.get()) b->Register([self] {
            if (auto* s = self.get()) s->Yes();
        });
    if (auto* b = btnNo.get()) b->Register([self] {
            if (auto* s = self.get()) s->No();
        });
}

// Opens the question for one hero. `answered_` starts out true, so a press before the first SETUP
// has no effect; clearing it here allows one answer.
void UIConfirmUnlockCharacter::SETUP(std::function<bool()> yes, std::function<void()> no,
                                     std::shared_ptr<engine::Sprite> sprite) {
    spChar = std::move(sprite);
    cbYes = std::move(yes);
    cbNo = std::move(no);
    answered_ = false;
    ShowSprite(imgPreview, spChar);
    if (auto* a = animPop.get()) a->show();
    WidgetKit::PlayUI("UI_Popup_Open");
}

// Runs the yes action first and closes afterwards. The popup closes even when the action fails;
// the result just decides whether the hero-shown popup follows.
void UIConfirmUnlockCharacter::Yes() {
    if (answered_) return;  // one answer per opening
    answered_ = true;
    // The action is moved out and both members are cleared before it runs, so a SETUP made from
    // inside the action would not have its new callbacks wiped afterwards.
    auto yes = std::move(cbYes);
    cbYes = nullptr;
    cbNo = nullptr;
    // An empty action counts as a failure, so no new hero is shown for it.
    const bool done = yes && yes();
    engine::Ref<UIConfirmUnlockCharacter> self(this);
    auto closed = [self, done] {
        auto* s = self.get();
        if (!s || !done) return;
        // The hero-shown popup is created on the first success and reused while it exists. It is
        // placed under this popup's parent, not under this popup, which is hidden by then.
        if (!s->uiCharShow) {
            auto* parent = s->transform()->Parent();
            auto* go = engine::Instantiate(s->pathPrefixUICharshow, parent);
            s->uiCharShow = go ? go->GetComponent<UICharacterShow>() : nullptr;
        }
        if (auto* show = s->uiCharShow.get()) show->SETUP(s->spChar, TYPE_UNLOCK::None, 0);
    };
    if (auto* a = animPop.get())
        a->hide(closed);
    else {
        // Without an animator the hidden state is set by hand before `closed` runs, keeping the
        // same order as the animated way.
        gameObject()->SetActive(false);
        closed();
    }
}

// Shares the `answered_` guard with Yes, so whichever button is pressed first decides and the
// other is ignored.
void UIConfirmUnlockCharacter::No() {
    if (answered_) return;
    answered_ = true;
    auto no = std::move(cbNo);
    cbYes = nullptr;
    cbNo = nullptr;
    if (no) no();
    if (auto* a = animPop.get())
        a->hide();
    else
        gameObject()->SetActive(false);
    WidgetKit::PlayUI("UI_Back");
}

// Each builder makes the popup, fills the component's references and returns its game object. The
// button actions are not set here; the components register them in Start.
void RegisterCardPopups() {
    RegisterBuyHeroTutorialTemplates();
    engine::Resources::RegisterTemplate(UIConfirmUnlockCharacter::kTemplate, [] {
        PopupParts parts = PopupBuilder::Create("UIConfirmUnlockCharacter", nullptr, {1000, 640}, "UNLOCK HERO", false);
        auto* p = parts.popup->gameObject()->AddComponent<UIConfirmUnlockCharacter>();
        p->animPop = parts.popup;
        auto* c = parts.content->transform();
        p->imgPreview = engine::UIBuilder::CreateImage("Preview", c);
        p->imgPreview->rectTransform()->SetSize({220, 260}).SetPosition({0, 110});
        p->imgPreview->raycastTarget = false;
        WidgetKit::Label("Text", c, "Unlock this hero?", 48, {0, -60}, {880, 80}, kInk);
        p->btnYes = WidgetKit::Button("BtnYes", c, "YES", "ui/ButtonGreen", {210, -190}, {340, 110}, 44);
        p->btnNo = WidgetKit::Button("BtnNo", c, "NO", "ui/ButtonOrange", {-210, -190}, {340, 110}, 44);
        return parts.popup->gameObject();
    });
    engine::Resources::RegisterTemplate(UICharacterShow::kTemplate, [] {
        PopupParts parts = PopupBuilder::Create("UICharacterShow", nullptr, {1000, 700}, "NEW HERO", false);
        auto* p = parts.popup->gameObject()->AddComponent<UICharacterShow>();
        p->Anim = parts.popup;
        auto* c = parts.content->transform();
        auto* show = engine::UIBuilder::CreateRect("Show", c);
        show->Stretch();
        p->rectShow = show->gameObject();
        // A light behind the new hero that blinks while the popup is up.
        auto* glow = engine::UIBuilder::CreateImage("Glow", show->transform(), {1, 0.85f, 0.3f, 0.45f}, "ui/Circle");
        glow->rectTransform()->SetSize({380, 380}).SetPosition({0, 90});
        glow->raycastTarget = false;
        glow->gameObject()->AddComponent<AnimED>()->delay = kGlowBlink;
        p->imgPreview = engine::UIBuilder::CreateImage("Preview", show->transform());
        p->imgPreview->rectTransform()->SetSize({260, 320}).SetPosition({0, 90});
        p->imgPreview->raycastTarget = false;
        WidgetKit::Label("Text", show->transform(), "The hero joins your team!", 46, {0, -120}, {880, 70}, kInk);
        auto* convert = engine::UIBuilder::CreateRect("Convert", c);
        convert->Stretch();
        p->rectConvert = convert->gameObject();
        p->imgConvert = engine::UIBuilder::CreateImage("Preview", convert->transform());
        p->imgConvert->rectTransform()->SetSize({220, 260}).SetPosition({0, 120});
        p->imgConvert->raycastTarget = false;
        WidgetKit::Label("Text", convert->transform(), "Already in your team: you get", 40, {0, -40}, {880, 60}, kInk);
        // Builds one reward row and writes its amount label into the reference passed in, so
        // ShowEnd can fill `textCoin` or `textGem` later. Both rows get the same position because
        // one at most is shown.
        auto row = [&](const char* name, const char* icon, engine::Ref<engine::Text>& amount) {
            auto* r = engine::UIBuilder::CreateRect(name, convert->transform());
            r->SetSize({500, 80}).SetPosition({0, -120});
            auto* img = engine::UIBuilder::CreateImage("Icon", r->transform(), engine::Color::White(), icon);
            img->rectTransform()->SetSize({70, 70}).SetPosition({-120, 0});
            img->raycastTarget = false;
            amount = WidgetKit::Label("Amount", r->transform(), "", 52, {60, 0}, {300, 80}, kInk);
            return r->gameObject();
        };
        p->rectGold = row("Gold", "ui/IconCoin", p->textCoin);
        p->rectGem = row("Gem", "ui/IconGem", p->textGem);
        // Starts hidden to match the default `typeUl` of None; ShowEnd turns it on for a
        // conversion.
        convert->gameObject()->SetActive(false);
        p->btnOk = WidgetKit::Button("BtnOk", c, "TAP TO CONTINUE", "ui/ButtonGreen", {0, -240}, {520, 110}, 40);
        // The way on shows a moment after the popup, so a tap meant for the card does not close it unseen.
        p->btnOk->gameObject()->SetActive(false);
        parts.popup->gameObject()->AddComponent<ShowTapContinue>()->btn = p->btnOk->gameObject();
        return parts.popup->gameObject();
    });
}

}  // namespace game
