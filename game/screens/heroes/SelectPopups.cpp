// The hero-not-owned and locked-hero popups.
#include "game/screens/heroes/SelectPopups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
namespace {
// Each popup is built by a registered template that lays out the widgets and fills the component's
// references. Show keeps the caller's callback and ties both buttons to Answer through Bind.
// UISelectCharacter answers first and then starts to close, while UILockHero hands its answer to
// the hide call. Deactivating either popup destroys it, so a shown popup is not used again.
const engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

// The lambda holds a Ref instead of the raw pointer, so a press that arrives after the popup is
// destroyed does nothing. A missing button is skipped.
template <class Popup>
void Bind(Popup* p, UIButton* button, bool answer) {
    if (!button) return;
    button->Register([self = engine::Ref<Popup>(p), answer] {
        if (auto* x = self.get()) x->Answer(answer);
    });
}
}  // namespace

void UISelectCharacter::Show(std::function<void(bool)> cb) {
    _cb = std::move(cb);
    Bind(this, btnYes.get(), true);
    Bind(this, btnBack.get(), false);
    if (auto* a = animPop.get()) a->show();
}

void UISelectCharacter::Answer(bool yes) {
    // The callback is moved out before it runs, so a second press finds none and the caller hears
    // one answer.
    auto cb = std::move(_cb);
    _cb = nullptr;
    if (cb) cb(yes);
    // Without an animator the object is switched off directly, which leads to OnDisable and the
    // destruction there.
    if (auto* a = animPop.get())
        a->hide();
    else
        gameObject()->SetActive(false);
}

void UISelectCharacter::OnDisable() { engine::Destroy(gameObject()); }

void UILockHero::Show(const std::string& title, std::function<void(bool)> cb) {
    aTry = std::move(cb);
    if (auto* t = textTitle.get()) {
        t->supportRichText = true;
        t->text = title;
    }
    Bind(this, btnTry.get(), true);
    Bind(this, btnBack.get(), false);
    if (auto* a = animPop.get()) a->show();
}

void UILockHero::Answer(bool tryIt) {
    auto cb = std::move(aTry);
    aTry = nullptr;
    engine::Ref<UILockHero> self(this);
    // The callback and the answer are copied into the lambda, so running it later does not read
    // this popup's members.
    auto closed = [cb, tryIt] {
        if (cb) cb(tryIt);
    };
    if (auto* a = animPop.get())
        a->hide(closed);
    else
        closed();
}

void UILockHero::OnDisable() { engine::Destroy(gameObject()); }

void RegisterSelectPopups() {
    engine::Resources::RegisterTemplate(UISelectCharacter::kTemplate, [] {
        PopupParts parts = PopupBuilder::Create("UISelectCharacter", nullptr, {1000, 600}, "HERO", false);
        auto* p = parts.popup->gameObject()->AddComponent<UISelectCharacter>();
        p->animPop = parts.popup;
        auto* c = parts.content->transform();
        WidgetKit::Label("Text", c, "You do not own this hero yet.\nUnlock it to fight with it.", 44, {0, 90}, {880, 180}, kInk);
        p->btnYes = WidgetKit::Button("BtnYes", c, "UNLOCK", "ui/ButtonGreen", {210, -150}, {340, 110}, 44);
        p->btnBack = WidgetKit::Button("BtnBack", c, "BACK", "ui/ButtonOrange", {-210, -150}, {340, 110}, 44);
        return parts.popup->gameObject();
    });
    engine::Resources::RegisterTemplate(UILockHero::kTemplate, [] {
        PopupParts parts = PopupBuilder::Create("UILockHero", nullptr, {1000, 600}, "LOCKED", false);
        auto* p = parts.popup->gameObject()->AddComponent<UILockHero>();
        p->animPop = parts.popup;
        auto* c = parts.content->transform();
        // Left empty here, because Show writes the caller's title into it.
        p->textTitle = WidgetKit::Label("Title", c, "", 52, {0, 100}, {880, 100}, kInk);
        WidgetKit::Label("Sub", c, "Try the hero in one fight now.", 38, {0, 10}, {880, 70}, kInk);
        p->btnTry = WidgetKit::Button("BtnTry", c, "TRY", "ui/ButtonGreen", {210, -150}, {340, 110}, 44);
        p->btnBack = WidgetKit::Button("BtnBack", c, "BACK", "ui/ButtonOrange", {-210, -150}, {340, 110}, 44);
        return parts.popup->gameObject();
    });
}

}  // namespace game
