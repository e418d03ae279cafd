// The menu's fight tutorial and its overlay template.
#include "game/screens/tutorial/TutorialFight.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/menu/MenuManager.h"
#include "game/screens/menu/MenuUI.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
/// Puts the branch of `t` that stands beside the menu's blocker in front of it (and of everything there).
void LiftAboveBlocker(engine::Transform* t) {
    auto* menu = MenuManager::Instance();
    auto* ui = menu ? menu->menuUI.get() : nullptr;
    auto* lock = ui && ui->tLock ? ui->tLock->transform() : nullptr;
    // Sibling order counts only among children of one parent, so this climbs from `t` to the
    // ancestor that shares the blocker's parent and makes that one last. Without a menu, a blocker
    // or such an ancestor nothing moves.
    for (; t && lock; t = t->Parent())
        if (t->Parent() == lock->Parent()) {
            t->SetAsLastSibling();
            return;
        }
}
}  // namespace

// The order of the steps sets what lies on top. The blocker goes on first, then the hero screen's
// branch is moved to the end, then the hud's branch, so the hints finish above both.
void TutorialFight::Setup(engine::Transform* hud) {
    if (auto* menu = MenuManager::Instance()) menu->ShowBlock(true);
    // The hero screen opens over the menu with its upgrade panel, and stands above the blocker.
    if (auto* screen = engine::FindObjectOfType<HeroScreen>()) {
        screen->Open();
        LiftAboveBlocker(screen->panel ? screen->panel->transform() : nullptr);
    }
    if (auto* select = SelectCharacterManager::Instance()) select->ShowUpgrade();
    if (!engine::Resources::HasTemplate(path) || !engine::Instantiate(path, hud))
        spdlog::warn("TutorialFight: no overlay \"{}\"", path);
    // The hints are drawn over the hero screen too.
    LiftAboveBlocker(hud);
}

// The first overlay claims the shared pointer and a later one leaves it alone; OnDestroy clears it
// only for the overlay that holds it.
void UITutorialFight::Awake() {
    if (!instance_) instance_ = this;
}

void UITutorialFight::Start() {
    engine::Ref<UITutorialFight> self(this);
    if (auto* skip = btnSkip.get())
        skip->Register([self] {
            if (auto* p = self.get()) p->OnSkip();
        });
    ShowFight(false);
    ShowUpgrade(true);
    // The bot's round of the menu waits for the tutorial.
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) {
        // A count and not a flag, so several holders can stop the bot at once. `holding_` notes
        // that this overlay added its one, which Release must take back.
        ++menu->botHolds;
        holding_ = true;
    }
}

void UITutorialFight::ShowUpgrade(bool b) {
    if (auto* p = panels[0].get()) p->SetActive(b);
}

void UITutorialFight::ShowFight(bool b) {
    if (auto* p = panels[1].get()) p->SetActive(b);
}

void UITutorialFight::CompleteUpgrade() {
    // Further taps during the delay stop here, so just one campaign hint is scheduled. The flag
    // also ends the bot's clicking in Update.
    if (upgraded_) return;
    upgraded_ = true;
    ShowUpgrade(false);
    TaskUtil::Schedule(
        this, [this] { _ShowFight(); }, kFightHintDelay);
}

void UITutorialFight::_ShowFight() {
    ShowFight(true);
    if (auto* screen = engine::FindObjectOfType<HeroScreen>()) screen->Close();
    if (auto* menu = MenuManager::Instance()) menu->ShowTutorialFight();
    // Lifted once more, so that the hints are last among their siblings whatever the calls above
    // have moved.
    LiftAboveBlocker(transform());
    // Saved as soon as the campaign hint is up, without waiting for the campaign button to be
    // pressed.
    TutorialData::SetbCompleteFight(true);
    spdlog::info("menu fight tutorial: the campaign hint shows; done");
    // The overlay stays on screen with its hint, but the bot's hold ends here, so that its round
    // of the menu can go on.
    Release();
}

void UITutorialFight::OnSkip() {
    WidgetKit::PlayUI("UI_Tutorial_Click");
    if (auto* menu = MenuManager::Instance()) menu->HideTutorialFight();
    // Skipping counts as completing. The bot's hold needs no call here, because destroying the
    // object leads to OnDestroy, which releases it.
    TutorialData::SetbCompleteFight(true);
    engine::Destroy(gameObject());
}

void UITutorialFight::Update() {
    if (!AutoPlay::bEnabled || upgraded_) return;
    // Unscaled time, so the wait also runs while game time is stopped. The sum is not reset: after
    // the first full second each frame clicks again until CompleteUpgrade sets `upgraded_`.
    if ((botLook_ += engine::Time::unscaledDeltaTime) < 1.f) return;
    auto* select = SelectCharacterManager::Instance();
    if (auto* b = select ? select->btnUpgrade.get() : nullptr)
        b->Click();
    else
        CompleteUpgrade();  // no upgrade button to tap: the tutorial still goes on
}

// Reached from both _ShowFight and OnDestroy. Clearing `holding_` first makes the second call do
// nothing, so one hold is taken off `botHolds` once and the count cannot drop below what others
// hold.
void UITutorialFight::Release() {
    if (!holding_) return;
    holding_ = false;
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) --menu->botHolds;
}

void UITutorialFight::OnDestroy() {
    Release();
    if (instance_.get() == this) instance_.reset();
}

namespace {
engine::GameObject* BuildOverlay() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorialFight", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UITutorialFight>();
    struct Hint {
        const char* text;
        engine::Vec2 pos;
    };
    // Beside the hero screen's upgrade button (lower right) and above the campaign button (centre).
    const std::array<Hint, 2> hints{{{"Make your hero stronger:\ntap UPGRADE", {230, -350}},
                                     {"Now fight your first level:\npress CAMPAIGN", {0, 330}}}};
    for (size_t i = 0; i < hints.size(); ++i) {
        auto* panel = engine::UIBuilder::CreateImage("Panel" + std::to_string(i), root->transform(), engine::Color::White(),
                                                     "ui/PopupFrame");
        panel->rectTransform()->SetSize({640, 180}).SetPosition(hints[i].pos);
        // The frame and its text let taps through, so a hint that overlaps a control does not keep
        // the player from pressing it.
        panel->raycastTarget = false;
        auto* text = WidgetKit::Label("Text", panel->transform(), hints[i].text, 42, {0, 0}, {600, 150},
                                      engine::Color{0.22f, 0.17f, 0.12f, 1});
        text->raycastTarget = false;
        ui->panels[i] = engine::Ref<engine::GameObject>(panel->gameObject());
    }
    ui->btnSkip = WidgetKit::Button("BtnSkip", root->transform(), "SKIP", "ui/ButtonOrange", {0, 0}, {200, 90}, 40);
    // Bottom right, above the menu's bottom row.
    engine::RectTransform::Of(ui->btnSkip.get())->Place({1, 0}, {-130, 240}, {200, 90});
    return root->gameObject();
}
}  // namespace

void UITutorialFight::RegisterTemplate() { engine::Resources::RegisterTemplate("Tutorial/UITutorialFight", BuildOverlay); }

}  // namespace game
