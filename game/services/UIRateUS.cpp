// The rate-us popup and its template.
#include "game/services/UIRateUS.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/services/FBManagerEvent.h"
#include "game/services/MrkRemote.h"
#include "game/services/StoreLinks.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Runs the rate-us popup from its template to its removal. BuildTemplate assembles the widgets,
// Open instantiates them, and Start gives the stars their callbacks and plays the opening. A
// tapped star comes back through RateUS, which stores the count that Confirm later reads. Confirm
// and Exit share closing_ and both end in Closed, which saves the flag that ShouldOffer tests.
bool UIRateUS::ShouldOffer(int level) { return MrkRemote::ShowRate && !GameData::RateUSNow() && level > 4; }

UIRateUS* UIRateUS::Open(engine::Transform* parent) {
    auto* go = engine::Instantiate(kTemplate, parent);
    return go ? go->GetComponent<UIRateUS>() : nullptr;
}

void UIRateUS::Start() {
    engine::Ref<UIRateUS> self(this);
    // A star's place in listBtn becomes its index and so its rating, which is why the list must
    // run from the lowest star to the highest.
    for (size_t i = 0; i < listBtn.size(); ++i)
        if (auto* star = listBtn[i].get())
            star->Setup(int(i), [self](int index) {
                if (auto* p = self.get()) p->RateUS(index);
            });
    // Comes after the setup, which turns each star off, so the popup opens with no star lit.
    Show();
}

void UIRateUS::Show() {
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
    if (auto* a = animpop.get()) a->show();
}

void UIRateUS::RateUS(int index) {
    // Taps during the closing animation are ignored, so the stars no longer change after an
    // answer.
    if (closing_ || index < 0 || index >= int(listBtn.size())) return;
    // The whole row is set again on each choice, so a lower choice also puts stars out: after
    // index 4, index 2 leaves stars 0 to 2 lit and sets starRate to 3.
    for (size_t i = 0; i < listBtn.size(); ++i)
        if (auto* star = listBtn[i].get()) int(i) <= index ? star->Active() : star->Disable();
    starRate = index + 1;
}

void UIRateUS::Confirm() {
    if (closing_) return;
    // Confirming without a star sends no event but still closes the popup for good.
    if (starRate > 0) {
        FBManagerEvent::Post("user_rate_" + std::to_string(starRate));
        // With 4 stars both the event "user_rate_4" and the store page follow; with 3 only the
        // event does.
        if (starRate >= kStoreFromStars) StoreLinks::OpenStorePage();
    }
    // Set before hiding starts, so a second tap on confirm or close cannot start another closing.
    closing_ = true;
    engine::Ref<UIRateUS> self(this);
    // The closing may end after the popup is gone, so the callback holds a Ref and checks it
    // instead of using `this`.
    auto closed = [self] {
        if (auto* p = self.get()) p->Closed();
    };
    // Without an animator the callback runs at once, so the flag is still saved and the popup
    // still removed.
    if (auto* a = animpop.get())
        a->hide(closed);
    else
        closed();
}

void UIRateUS::Exit() {
    if (closing_) return;
    closing_ = true;
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Back");
    engine::Ref<UIRateUS> self(this);
    auto closed = [self] {
        if (auto* p = self.get()) p->Closed();
    };
    if (auto* a = animpop.get())
        a->hide(closed);
    else
        closed();
}

// Leaves the popup open and the chosen stars as they are, so the player can still confirm
// afterwards.
void UIRateUS::JointUS() { StoreLinks::OpenCommunityPage(); }

void UIRateUS::Closed() {
    // Saved after either way of closing, rated or not, so ShouldOffer is false from then on while
    // the flag stays set.
    GameData::SetRateUSNow(true);
    engine::Destroy(gameObject());
}

namespace {
engine::GameObject* BuildTemplate() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIRateUS", nullptr, {1100, 660}, "RATE US", true);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UIRateUS>();
    ui->animpop = parts.popup;
    auto* c = parts.content->transform();
    const engine::Color ink{0.22f, 0.17f, 0.12f, 1};
    WidgetKit::Label("Heading", c, "Do you enjoy the game?", 48, {0, 190}, {980, 70}, ink);
    WidgetKit::Label("Hint", c, "Tap a star to rate it", 36, {0, 120}, {980, 56}, ink);
    for (int i = 0; i < 5; ++i) {
        auto* b = engine::UIBuilder::CreateButton("Star" + std::to_string(i + 1), c, "");
        auto* img = b->GetComponent<engine::Image>();
        img->SetSprite("ui/Star");
        img->color = {0.55f, 0.52f, 0.48f, 1};
        // Centres lie at -340, -170, 0, 170 and 340; with stars 150 wide this leaves gaps of 20
        // and keeps the row centred.
        engine::RectTransform::Of(b)->SetSize({150, 150}).SetPosition({-340.f + 170.f * float(i), 0});
        auto* lit = engine::UIBuilder::CreateImage("Active", b->transform(), engine::Color::White(), "ui/Star");
        lit->rectTransform()->Stretch();
        // The lit star covers the whole button, so it is kept out of hit testing and the button
        // below still gets the taps.
        lit->raycastTarget = false;
        lit->gameObject()->SetActive(false);
        auto* star = b->gameObject()->AddComponent<btnStar>();
        star->rectActive = lit->gameObject();
        engine::Ref<btnStar> starRef(star);
        b->onClick.AddListener([starRef] {
            if (auto* s = starRef.get()) s->Click();
        });
        // Pushed in building order, so list position i is the button "Star" i + 1 that Start
        // relies on.
        ui->listBtn.push_back(star);
    }
    engine::Ref<UIRateUS> self(ui);
    // Wraps a member function in a callback that does nothing once the popup is gone; the three
    // buttons below share it.
    auto bind = [self](void (UIRateUS::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    WidgetKit::Button("BtnConfirm", c, "CONFIRM", "ui/ButtonGreen", {-200, -180}, {340, 110})->Register(bind(&UIRateUS::Confirm));
    WidgetKit::Button("BtnJoin", c, "JOIN US", "ui/ButtonOrange", {200, -180}, {340, 110})->Register(bind(&UIRateUS::JointUS));
    auto* exit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(exit)->Place({1, 1}, {-20, -20}, {96, 96});
    exit->Register(bind(&UIRateUS::Exit));
    // Made active, so that it opens itself when it starts.
    root->SetActive(true);
    return root;
}
}  // namespace

void UIRateUS::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildTemplate); }

}  // namespace game
