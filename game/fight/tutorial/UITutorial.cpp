// The first fight's overlay and its template.
#include "game/fight/tutorial/UITutorial.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/MainScene.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/tutorial/TutorialManager.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/uikit/JoystickMoveAuto.h"
#include "game/shell/uikit/JoystickRotateAuto.h"
#include "game/shell/uikit/Step4Tutorial.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Leads the player through four panels and then asks for the fight. Start binds each panel's
// button to its step; the first opens the joystick panel and the manager's joystick hint, the
// second places the marker. The manager answers through ShowStep3 once the marker is reached, the
// third button brings the last panel after a delay, and the fourth calls RequestFight. The
// manager's end comes back through the same callback and removes the overlay.
void UITutorial::Start() {
    engine::Ref<UITutorial> self(this);
    // One helper serves all four buttons by taking the step as a member pointer. The handlers hold
    // a reference, so a click that arrives after the overlay is destroyed does nothing.
    auto bind = [&](int i, void (UITutorial::*step)()) {
        if (auto* b = btns[size_t(i)].get())
            b->Register([self, step] {
                if (auto* p = self.get()) (p->*step)();
            });
    };
    bind(0, &UITutorial::SkipStep1);
    bind(1, &UITutorial::SkipStep2);
    bind(2, &UITutorial::SkipStep3);
    bind(3, &UITutorial::SkipStep4);
    if (auto* skip = btnSkip.get())
        skip->Register([self] {
            if (auto* p = self.get()) p->SkipTutorial();
        });
    for (auto& r : rects)
        if (auto* go = r.get()) go->SetActive(false);
    ShowStep(0);
    // The manager has to exist by now: without it the callback is not registered, and neither the
    // reached marker nor the manager's end gets through to this overlay.
    if (auto* manager = TutorialManager::Instance())
        manager->RegisterCallStep3([self](const std::string& command) {
            if (auto* p = self.get()) p->ShowStep3(command);
        });
}

void UITutorial::ShowStep(int index) {
    if (index < 0 || index >= int(rects.size())) return;
    if (auto* go = rects[size_t(index)].get()) go->SetActive(true);
}

void UITutorial::SkipStep(int index) {
    if (index < 0 || index >= int(rects.size())) return;
    if (auto* go = rects[size_t(index)].get()) go->SetActive(false);
    WidgetKit::PlayUI("UI_Tutorial_Click");
}

void UITutorial::SkipStep1() {
    SkipStep(0);
    ShowStep(1);
    if (auto* manager = TutorialManager::Instance()) manager->ShowJoystick();
}

void UITutorial::SkipStep2() {
    SkipStep(1);
    // While a marker is held, a repeated press does not place a second one.
    if (myTarget) return;
    auto* marker = engine::Resources::HasTemplate(kMarker) ? engine::Instantiate(kMarker, nullptr, targetPosition) : nullptr;
    if (!marker) {
        spdlog::warn("UITutorial: no marker \"{}\"; the tutorial goes on without the walk", kMarker);
        // With no marker to reach, the manager's "show" command would not be prompted by it, so
        // panel 2 is shown directly.
        ShowStep(2);
        return;
    }
    myTarget = engine::Ref<engine::Transform>(marker->transform());
}

void UITutorial::SkipStep3() {
    SkipStep(2);
    // The delay runs in game time, so a slowed game stretches it. No panel is up meanwhile, and
    // ShownStep returns -1.
    TaskUtil::ScheduleWithTimeScale(
        this, [this] { ShowStep4(); }, kLastHintDelay);
}

void UITutorial::ShowStep4() { ShowStep(3); }

void UITutorial::SkipStep4() {
    SkipStep(3);
    RequestFight();
}

void UITutorial::ShowStep3(const std::string& command) {
    // "show" comes from the manager's JoyEndMove; the "ready" sent from its OnDestroy takes the
    // other branch.
    if (command == "show") {
        spdlog::info("first-fight tutorial: the marker is reached");
        ShowStep(2);
    } else
        engine::Destroy(gameObject());
}

void UITutorial::RequestFight() {
    // The flag is set before the call, so pressing FIGHT! and then SKIP, or coming back here
    // during ShowReady, makes one request.
    if (bShowReady) return;
    bShowReady = true;
    if (auto* manager = TutorialManager::Instance()) manager->ShowReady();
}

void UITutorial::SkipTutorial() {
    WidgetKit::PlayUI("Click");
    // The request comes before the manager is destroyed, because RequestFight reaches the fight
    // start through it.
    RequestFight();
    if (auto* marker = myTarget.get()) engine::Destroy(marker->gameObject());
    if (auto* manager = TutorialManager::Instance()) engine::Destroy(manager->gameObject());
    engine::Destroy(gameObject());
}

int UITutorial::ShownStep() const {
    // If several panels were active, the lowest index would win. An empty reference counts as
    // hidden.
    for (size_t i = 0; i < rects.size(); ++i)
        if (auto* go = rects[i].get(); go && go->activeSelf()) return int(i);
    return -1;
}

void UITutorial::Update() {
    if (!AutoPlay::bEnabled) return;
    const int step = ShownStep();
    // A change of panel restarts the clock, so a new panel gets a full second from the frame it is
    // first noticed. Clearing the clock before each press gives the inner pages of one panel their
    // own second too.
    if (step != botStep_) {
        botStep_ = step;
        botLook_ = 0;
        return;
    }
    if (step < 0 || (botLook_ += engine::Time::unscaledDeltaTime) < 1.f) return;
    botLook_ = 0;
    // As a player: the button that shows on the panel, the panel's own or one of its pages'.
    auto* panel = rects[size_t(step)].get();
    // A panel can hold buttons on pages that are still hidden, so the whole parent chain must be
    // active. The loop stops after one press, since the click may change or remove what it walks
    // over.
    for (auto* b : panel ? panel->GetComponentsInChildren<UIButton>() : std::vector<UIButton*>{})
        if (b->gameObject()->activeInHierarchy()) {
            b->Click();
            return;
        }
}

namespace {
constexpr engine::Color kInk{0.22f, 0.17f, 0.12f, 1};

engine::Text* HintText(engine::Transform* parent, const std::string& text, engine::Vec2 at, engine::Vec2 size) {
    auto* label = ScreenKit::Label("Text", parent, text, 40, at, size);
    label->color = kInk;
    return label;
}

/// A part of a panel that fills it, to be shown or hidden whole.
engine::GameObject* Part(const std::string& name, engine::Transform* panel, bool shown) {
    auto* part = engine::UIBuilder::CreateRect(name, panel);
    part->Stretch();
    part->gameObject()->SetActive(shown);
    return part->gameObject();
}

/// A button of a panel, hidden until a widget of the panel shows it.
UIButton* HiddenButton(engine::Transform* parent, const std::string& label, const char* sprite = "ui/ButtonGreen") {
    // The position suits a centred panel; the joystick and swing panels move their button right
    // afterwards, to sit under their shifted text.
    auto* b = ScreenKit::Button("Btn", parent, label, sprite, {0, -70}, {260, 90});
    b->gameObject()->SetActive(false);
    return b;
}

/// Panel 0: two pages, each button showing a moment after its page.
void WelcomePages(UITutorial& ui, engine::Transform* panel) {
    // Two levels of paging meet here. The first NEXT only turns the inner page through
    // Step4Tutorial, while the second is stored in btns[0], so Start binds it to SkipStep1 and it
    // leaves the panel.
    auto* step = panel->gameObject()->AddComponent<Step4Tutorial>();
    auto* first = Part("Page0", panel, true);
    HintText(first->transform(), "Welcome to the arena!\nHere you fight other stick fighters.", {0, 40}, {900, 130});
    auto* next = HiddenButton(first->transform(), "NEXT");
    engine::Ref<Step4Tutorial> self(step);
    next->Register([self] {
        WidgetKit::PlayUI("UI_Tutorial_Click");
        if (auto* p = self.get()) p->Next();
    });
    auto* second = Part("Page1", panel, false);
    HintText(second->transform(), "Knock out your rival to win the fight.\nFirst, learn to move.", {0, 40}, {900, 130});
    ui.btns[0] = HiddenButton(second->transform(), "NEXT");
    // Both lists follow page order: entry 0 is the first page with its button, entry 1 the second
    // page with the button that leaves the panel.
    step->rects = {engine::Ref<engine::GameObject>(first), engine::Ref<engine::GameObject>(second)};
    step->btns = {engine::Ref<engine::GameObject>(next->gameObject()), engine::Ref<engine::GameObject>(ui.btns[0]->gameObject())};
}

/// Panel 1: a joystick whose knob glides to and fro; its button shows once the knob has gone one way.
void JoystickPage(UITutorial& ui, engine::Transform* panel) {
    auto* base = engine::UIBuilder::CreateImage("Stick", panel, engine::Color{0.55f, 0.5f, 0.45f, 1}, "ui/Ring");
    base->rectTransform()->Place({0.5f, 0.5f}, {-370, 0}, {170, 170});
    base->raycastTarget = false;
    // The knob is a child of the ring, so its targets are offsets from the ring's centre. At 45
    // the knob's own radius of 40 brings its edge to 85, exactly half the ring's width of 170.
    auto* knob = engine::UIBuilder::CreateImage("Knob", base->transform(), engine::Color{0.95f, 0.93f, 0.9f, 1}, "ui/Circle");
    knob->rectTransform()->SetSize({80, 80});
    knob->raycastTarget = false;
    HintText(panel, "Drag the joystick to move.\nThe arrow keys and WASD work too.", {90, 40}, {760, 130});
    ui.btns[1] = HiddenButton(panel, "GOT IT");
    engine::RectTransform::Of(ui.btns[1].get())->SetPosition({90, -70});
    auto* glide = panel->gameObject()->AddComponent<JoystickMoveAuto>();
    glide->pivot = engine::Ref<engine::Transform>(knob->transform());
    glide->targetA = {45, 0};
    glide->targetB = {-45, 0};
    glide->fSpeed = 150;
    glide->btnTapToContinue = engine::Ref<engine::Transform>(ui.btns[1]->transform());
}

/// Panel 2: an arm that swings all the way round one way and back the other, its fist trailing; the button shows
/// after both swings.
void SwingPage(UITutorial& ui, engine::Transform* panel) {
    auto* shoulder = engine::UIBuilder::CreateRect("Shoulder", panel);
    shoulder->Place({0.5f, 0.5f}, {-370, 0}, {10, 10});
    // Arm and trail are siblings under the shoulder, so both turn about the same point but can
    // hold different angles; with the fist inside the arm it could not lag behind.
    auto* arm = engine::UIBuilder::CreateRect("Arm", shoulder->transform());
    arm->SetSize({10, 10});
    auto* bone = engine::UIBuilder::CreateImage("Bone", arm->transform(), kInk, "ui/Dot");
    // Length 70 centred at 35 puts the bone's lower end on the pivot and its tip at 70. The fist,
    // radius 22 around 78, covers 56 to 100 and so overlaps the tip when the two angles agree.
    bone->rectTransform()->SetSize({16, 70}).SetPosition({0, 35});
    bone->raycastTarget = false;
    auto* trail = engine::UIBuilder::CreateRect("Trail", shoulder->transform());
    trail->SetSize({10, 10});
    auto* fist = engine::UIBuilder::CreateImage("Fist", trail->transform(), engine::Color{0.95f, 0.45f, 0.2f, 1}, "ui/Circle");
    fist->rectTransform()->SetSize({44, 44}).SetPosition({0, 78});
    fist->raycastTarget = false;
    HintText(panel, "Well done! Swing your fists and feet\ninto the enemy to hit him.", {90, 40}, {760, 130});
    ui.btns[2] = HiddenButton(panel, "OK");
    engine::RectTransform::Of(ui.btns[2].get())->SetPosition({90, -70});
    auto* dial = panel->gameObject()->AddComponent<JoystickRotateAuto>();
    dial->pivot = engine::Ref<engine::Transform>(arm->transform());
    dial->pivotSync = engine::Ref<engine::Transform>(trail->transform());
    dial->rectButton = engine::Ref<engine::Transform>(ui.btns[2]->transform());
    dial->zMin = 0;
    dial->zMax = 360;
    dial->speedRo = 12;  // a turn in half a second at 60 frames a second
    dial->fSmoothnes = 14;
}

/// Panel 3: the fight's two buttons first, then the call to fight.
void LastPage(UITutorial& ui, engine::Transform* panel) {
    auto* parts = panel->gameObject()->AddComponent<StepTutorial>();
    auto* buttonsText = HintText(panel, "SWING swings an arm; WEAPON picks up\na weapon lying near you.", {0, 40}, {900, 130});
    auto* next = ScreenKit::Button("BtnNextPart", panel, "NEXT", "ui/ButtonGreen", {0, -70}, {260, 90});
    auto* callText = HintText(panel, "Your rival is coming.\nKnock him out!", {0, 40}, {900, 130});
    callText->gameObject()->SetActive(false);
    ui.btns[3] = ScreenKit::Button("Btn", panel, "FIGHT!", "ui/ButtonGreen", {0, -70}, {260, 90});
    ui.btns[3]->gameObject()->SetActive(false);
    // The list holds the first text and its button, then the call and FIGHT!. Both pairs use the
    // same two positions, so one pair has to be hidden whenever the other shows, and the second
    // starts hidden.
    parts->rectSub = {engine::Ref<engine::GameObject>(buttonsText->gameObject()), engine::Ref<engine::GameObject>(next->gameObject()),
                      engine::Ref<engine::GameObject>(callText->gameObject()), engine::Ref<engine::GameObject>(ui.btns[3]->gameObject())};
    engine::Ref<StepTutorial> self(parts);
    // This button turns parts inside the panel only; FIGHT! is btns[3], which Start binds to
    // SkipStep4.
    next->Register([self] {
        WidgetKit::PlayUI("UI_Tutorial_Click");
        if (auto* p = self.get()) p->Next();
    });
}

engine::GameObject* BuildOverlay() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorial", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UITutorial>();
    // Right of the hero, above the WEAPON and SWING buttons: seen whole, and reached standing under it.
    ui->targetPosition = {1, MainScene::kFloorTop + 5};
    using Fill = void (*)(UITutorial&, engine::Transform*);
    // The order sets the step numbers. Each builder fills the btns entry with its own index, and
    // Start and the SkipStep methods rely on that match, so reordering means changing them
    // together.
    const std::array<Fill, 4> fills{WelcomePages, JoystickPage, SwingPage, LastPage};
    for (size_t i = 0; i < fills.size(); ++i) {
        auto* panel = engine::UIBuilder::CreateImage("Step" + std::to_string(i), root->transform(),
                                                     engine::Color::White(), "ui/PopupFrame");
        // Top centre, clear of the joystick (bottom left), the hero's bars (top left) and the skip button.
        panel->rectTransform()->Place({0.5f, 1}, {0, -200}, {980, 260});
        // Built hidden, so that each panel's widgets start when the panel first shows.
        panel->gameObject()->SetActive(false);
        fills[i](*ui, panel->transform());
        ui->rects[i] = engine::Ref<engine::GameObject>(panel->gameObject());
    }
    // The skip button is a child of the root, so it stays available while every panel is hidden,
    // as during the walk to the marker.
    ui->btnSkip = ScreenKit::Button("BtnSkip", root->transform(), "SKIP", "ui/ButtonOrange", {0, 0}, {200, 90});
    // Right, below the enemy's bar and avatar and above the weapon buttons.
    engine::RectTransform::Of(ui->btnSkip.get())->Place({1, 1}, {-140, -330}, {200, 90});
    return root->gameObject();
}
}  // namespace

// The template is stored under the name that TutorialManager::Init looks up, so it must be
// registered before Init runs; otherwise Init logs a warning and makes no overlay.
void UITutorial::RegisterTemplate() { engine::Resources::RegisterTemplate(TutorialManager::kOverlay, BuildOverlay); }

}  // namespace game
