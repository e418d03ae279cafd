// The switched-off buy-hero tutorial and its templates.
#include "game/screens/heroes/BuyHeroTutorial.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/LocalPosition.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
// Does nothing when the object or the parent is gone, so a button that was missing at Init is
// skipped. The index is set after the reparenting because it counts among the new parent's
// children.
void Put(engine::GameObject* go, engine::Transform* parent, int sibling) {
    if (!go || !parent) return;
    go->transform()->SetParent(parent);
    go->transform()->SetSiblingIndex(sibling);
}
}  // namespace

// Prepares the tutorial without lifting a button yet: overlay, hidden dimmer, click listeners, and
// each button's home. Any argument may be null; its part is then left out. The first live instance
// stays the registered one.
void BuyHeroTutorial::Init(engine::Button* buy, engine::GameObject* cover, engine::Button* select) {
    if (!instance_) instance_ = this;
    btnBuy = engine::Ref<engine::GameObject>(buy ? buy->gameObject() : nullptr);
    btnSelect = engine::Ref<engine::GameObject>(select ? select->gameObject() : nullptr);
    BadLogic::bShowSetting = false;
    // The instance is set before this, since the hint panels that the overlay brings in look it up
    // from their own Start. A missing template only costs the hints; the rest of Init still runs.
    if (auto* overlay = engine::Resources::HasTemplate(kOverlay) ? engine::Instantiate(kOverlay, transform()->Root()) : nullptr) {
        overlay->name = "UITutorialBuyHero";
        overlay->transform()->SetSiblingIndex(1);
    } else {
        spdlog::warn("BuyHeroTutorial: no overlay \"{}\"", kOverlay);
    }
    Manager::HideWaiting();
    // The dimmer shares the cover's parent, and lifted buttons become the last children of that
    // same parent, which puts them above it. It stays inactive until ShowButtonBuy or
    // ShowButtonSelect.
    if (cover) {
        auto* dim = engine::UIBuilder::CreateBlocker("rectSetting", cover->transform()->Parent(), {0, 0, 0, 0.6f});
        dim->gameObject()->SetActive(false);
        rectSetting = engine::Ref<engine::GameObject>(dim->gameObject());
    }
    // The buttons can outlive this component, so the listeners hold a Ref and look it up again on
    // each click.
    engine::Ref<BuyHeroTutorial> self(this);
    if (buy)
        buy->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnClickBuy();
        });
    if (select)
        select->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnClickSelect();
        });
    // Index 0 is the buy button and 1 the select button. The homes must be recorded before any
    // lifting: a buy button that is child 2 here goes last under the dimmer's parent later, and
    // Put returns it to index 2.
    for (size_t i = 0; i < 2; ++i)
        if (auto* b = (i == 0 ? btnBuy : btnSelect).get()) {
            parentOfButton[i] = engine::Ref<engine::Transform>(b->transform()->Parent());
            siblingOfButton[i] = b->transform()->GetSiblingIndex();
        }
}

// The buy click only takes hint 1 away. The listener stays on the button, so the saved flag is
// what keeps later purchases from touching the tutorial.
void BuyHeroTutorial::OnClickBuy() {
    if (!TutorialData::bCompleteBuyHero() && ShowTutorialBuy) ShowTutorialBuy("Hide1");
}

void BuyHeroTutorial::OnClickSelect() {
    if (!TutorialData::bCompleteBuyHero()) OnEndTutorial();
}

// Without a dimmer the button stays where it is, but the hint is still announced.
void BuyHeroTutorial::ShowButtonBuy() {
    auto* dim = rectSetting.get();
    if (auto* b = btnBuy.get(); b && dim) {
        b->transform()->SetParent(dim->transform()->Parent());
        b->transform()->SetAsLastSibling();
    }
    if (dim) dim->SetActive(true);
    if (ShowTutorialBuy) ShowTutorialBuy("Show1");
}

// The buy button goes home first, so that only the select button stands above the dimmer in this
// step.
void BuyHeroTutorial::ShowButtonSelect() {
    Put(btnBuy.get(), parentOfButton[0].get(), siblingOfButton[0]);
    auto* dim = rectSetting.get();
    if (auto* b = btnSelect.get(); b && dim) {
        b->transform()->SetParent(dim->transform()->Parent());
        b->transform()->SetAsLastSibling();
    }
    if (dim) dim->SetActive(true);
    if (ShowTutorialBuy) ShowTutorialBuy("Show2");
}

void BuyHeroTutorial::PutBack() {
    Put(btnBuy.get(), parentOfButton[0].get(), siblingOfButton[0]);
    Put(btnSelect.get(), parentOfButton[1].get(), siblingOfButton[1]);
}

// Ends the tutorial from a select click or a skip. Buttons go home before the dimmer is destroyed;
// the buy button may already be there, and putting it back again changes nothing.
void BuyHeroTutorial::OnEndTutorial() {
    PutBack();
    TutorialData::SetbCompleteBuyHero(true);
    // Runs a copy, so the callable stays alive even if the member is replaced or cleared during
    // the call.
    auto clear = ClearAllPanel;
    if (clear) clear();
    if (auto* dim = rectSetting.get()) engine::Destroy(dim);
}

// A second instance that goes away must not unregister the first.
void BuyHeroTutorial::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void UITutorialBuyHero::Start() {
    auto* panels = engine::Resources::HasTemplate(kPanels) ? engine::Instantiate(kPanels, transform()->Parent()) : nullptr;
    if (!panels) {
        spdlog::warn("UITutorialBuyHero: no hint panels \"{}\"", kPanels);
        return;
    }
    panels->name = "UITutorialBuyHeroConnect";
    panels->transform()->SetAsLastSibling();
    // The panels are a sibling of this overlay, not a child, so ending them does not remove it;
    // OnSkip does that.
    engine::Ref<engine::GameObject> self(gameObject());
    if (auto* connect = panels->GetComponent<BuyHeroConnect>())
        connect->OnSkip = [self] {
            if (auto* go = self.get()) engine::Destroy(go);
        };
}

// Registers the cleanup that OnEndTutorial runs, then leaves only the first hint, the drag one,
// visible.
void BuyHeroConnect::Start() {
    engine::Ref<BuyHeroConnect> self(this);
    if (auto* t = BuyHeroTutorial::Instance())
        t->RegisterClearAllPanel([self] {
            if (auto* p = self.get()) p->ClearAllPanel();
        });
    for (size_t i = 0; i < rects.size(); ++i)
        if (auto* go = rects[i].get()) go->SetActive(i == 0);
}

// Ends the drag step: hides hint 0 and passes EndDrag the callback that switches the later hints.
void BuyHeroConnect::OnDrag() {
    if (auto* go = rects[0].get()) go->SetActive(false);
    engine::Ref<BuyHeroConnect> self(this);
    if (auto* t = BuyHeroTutorial::Instance())
        t->EndDrag([self](const std::string& text) {
            if (auto* p = self.get()) p->ShowTutorialBuy(text);
        });
}

// The digit in the text is the index into rects. The usual run is Show1, Hide1 on the buy click,
// then Show2; hint 2 goes with the whole panel. Other texts do nothing.
void BuyHeroConnect::ShowTutorialBuy(const std::string& text) {
    auto set = [&](size_t i, bool on) {
        if (auto* go = rects[i].get()) go->SetActive(on);
    };
    if (text == "Show1") set(1, true);
    if (text == "Hide1") set(1, false);
    if (text == "Show2") set(2, true);
    if (text == "Hide2") set(2, false);
}

// With a live tutorial, OnEndTutorial also puts the buttons back and removes the dimmer. The
// remaining steps close the panels when there is none.
void BuyHeroConnect::ClickSkip() {
    TutorialData::SetbCompleteBuyHero(true);
    if (auto* t = BuyHeroTutorial::Instance()) t->OnEndTutorial();
    if (OnSkip) OnSkip();
    engine::Destroy(gameObject());
}

void BuyHeroConnect::ClearAllPanel() {
    TutorialData::SetbCompleteBuyHero(true);
    if (OnSkip) OnSkip();
    engine::Destroy(gameObject());
}

// The start position is read before the first move, as every later round returns to it.
void HandBuyHero::Start() {
    posStart = GetLocalPosition(this);
    mover = gameObject()->AddComponent<Mover>();
    Go();
}

void HandBuyHero::Go() {
    auto* m = mover.get();
    if (!m) return;
    engine::Ref<HandBuyHero> self(this);
    m->_Move(target, fSpeed, [self] {
        auto* p = self.get();
        if (!p) return;
        TaskUtil::Schedule(
            p,
            [self] {
                auto* h = self.get();
                if (!h) return;
                SetLocalPosition(h, h->posStart);
                TaskUtil::Schedule(
                    h,
                    [self] {
                        if (auto* again = self.get()) again->Go();
                    },
                    0.5f);
            },
            0.5f);
    });
}

// Takes the button under this object as its first child. A click moves the tutorial on to the
// select step, then removes this object; a null button leaves everything as it was.
void TutorialCharacterShow::Init(engine::Button* button) {
    if (!button) return;
    engine::Ref<engine::GameObject> self(gameObject());
    button->onClick.AddListener([self] {
        if (auto* t = BuyHeroTutorial::Instance()) t->ShowButtonSelect();
        if (auto* go = self.get()) engine::Destroy(go);
    });
    button->transform()->SetParent(transform());
    button->transform()->SetAsFirstSibling();
}

// Takes the button over in the same way, but its click only closes this object and does not
// advance the tutorial.
void TutorialConfirmBuyHero::Init(engine::Button* button) {
    if (!button) return;
    engine::Ref<engine::GameObject> self(gameObject());
    button->onClick.AddListener([self] {
        if (auto* go = self.get()) engine::Destroy(go);
    });
    button->transform()->SetParent(transform());
    button->transform()->SetAsFirstSibling();
}

namespace {
constexpr engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

engine::GameObject* BuildOverlay() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorialBuyHero", nullptr);
    root->Stretch();
    root->gameObject()->AddComponent<UITutorialBuyHero>();
    return root->gameObject();
}

engine::GameObject* BuildPanels() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorialBuyHeroConnect", nullptr);
    root->Stretch();
    auto* connect = root->gameObject()->AddComponent<BuyHeroConnect>();
    const char* texts[] = {"Drag the cards to see every hero.", "Buy this hero with your coins.",
                           "Now choose your new hero for the fight."};
    // All three hints share one place at the top; BuyHeroConnect's Start and ShowTutorialBuy
    // decide which shows. Their order here must match the digits in the Show and Hide texts.
    for (size_t i = 0; i < 3; ++i) {
        auto* panel = engine::UIBuilder::CreateImage("Hint" + std::to_string(i), root->transform(), engine::Color::White(),
                                                     "ui/PopupFrame");
        panel->rectTransform()->Place({0.5f, 1}, {0, -110}, {900, 170});
        WidgetKit::Label("Text", panel->transform(), texts[i], 38, {0, 0}, {820, 140}, kInk);
        auto* hand = engine::UIBuilder::CreateImage("Hand", panel->transform(), engine::Color::White(), "ui/HandDown");
        hand->rectTransform()->Place({0.5f, 0}, {0, -90}, {110, 110});
        // The hand is only a pointer and must not catch clicks meant for what lies under it.
        hand->raycastTarget = false;
        hand->gameObject()->AddComponent<HandBuyHero>()->target = {0, -150};
        connect->rects[i] = engine::Ref<engine::GameObject>(panel->gameObject());
    }
    // The first panel's OK ends the drag hint and lifts the buy button.
    auto* ok = WidgetKit::Button("BtnOk", connect->rects[0]->transform(), "OK", "ui/ButtonGreen", {360, 0}, {150, 80}, 40);
    engine::Ref<BuyHeroConnect> self(connect);
    ok->Register([self] {
        auto* p = self.get();
        if (!p) return;
        // OnDrag goes first: it hands over the hint callback before ShowButtonBuy announces Show1.
        p->OnDrag();
        if (auto* t = BuyHeroTutorial::Instance()) t->ShowButtonBuy();
    });
    auto* skip = WidgetKit::Button("BtnSkip", root->transform(), "SKIP", "ui/ButtonOrange", {0, 0}, {200, 90});
    // Anchors the button to the top right corner in place of the position it was created with.
    engine::RectTransform::Of(skip)->Place({1, 1}, {-140, -60}, {200, 90});
    skip->Register([self] {
        if (auto* p = self.get()) p->ClickSkip();
    });
    return root->gameObject();
}
}  // namespace

// Must run before Init and the overlay's Start, which check for these templates and go on without
// them, with a warning, when they are not registered.
void RegisterBuyHeroTutorialTemplates() {
    engine::Resources::RegisterTemplate(BuyHeroTutorial::kOverlay, BuildOverlay);
    engine::Resources::RegisterTemplate(UITutorialBuyHero::kPanels, BuildPanels);
}

}  // namespace game
