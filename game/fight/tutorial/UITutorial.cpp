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
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

void UITutorial::Start() {
    engine::Ref<UITutorial> self(this);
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
    if (myTarget) return;
    auto* marker = engine::Resources::HasTemplate(kMarker) ? engine::Instantiate(kMarker, nullptr, targetPosition) : nullptr;
    if (!marker) {
        spdlog::warn("UITutorial: no marker \"{}\"; the tutorial goes on without the walk", kMarker);
        ShowStep(2);
        return;
    }
    myTarget = engine::Ref<engine::Transform>(marker->transform());
}

void UITutorial::SkipStep3() {
    SkipStep(2);
    TaskUtil::ScheduleWithTimeScale(
        this, [this] { ShowStep4(); }, kLastHintDelay);
}

void UITutorial::ShowStep4() { ShowStep(3); }

void UITutorial::SkipStep4() {
    SkipStep(3);
    RequestFight();
}

void UITutorial::ShowStep3(const std::string& command) {
    if (command == "show") {
        spdlog::info("first-fight tutorial: the marker is reached");
        ShowStep(2);
    } else
        engine::Destroy(gameObject());
}

void UITutorial::RequestFight() {
    if (bShowReady) return;
    bShowReady = true;
    if (auto* manager = TutorialManager::Instance()) manager->ShowReady();
}

void UITutorial::SkipTutorial() {
    WidgetKit::PlayUI("Click");
    RequestFight();
    if (auto* marker = myTarget.get()) engine::Destroy(marker->gameObject());
    if (auto* manager = TutorialManager::Instance()) engine::Destroy(manager->gameObject());
    engine::Destroy(gameObject());
}

int UITutorial::ShownStep() const {
    for (size_t i = 0; i < rects.size(); ++i)
        if (auto* go = rects[i].get(); go && go->activeSelf()) return int(i);
    return -1;
}

void UITutorial::Update() {
    if (!AutoPlay::bEnabled) return;
    const int step = ShownStep();
    if (step != botStep_) {
        botStep_ = step;
        botLook_ = 0;
        return;
    }
    if (step < 0 || (botLook_ += engine::Time::unscaledDeltaTime) < 1.f) return;
    botLook_ = 0;
    if (auto* b = btns[size_t(step)].get()) b->Click();
}

namespace {
struct Hint {
    const char* text;
    const char* button;
};
constexpr std::array<Hint, 4> kHints{{
    {"Welcome to the arena!\nBeat your rival to win the fight.", "NEXT"},
    {"Drag the joystick on the left to move.\nThe arrow keys and WASD work too.", "GOT IT"},
    {"Well done! Swing your fists and feet\ninto the enemy to hit him.", "OK"},
    {"Your rival is coming.\nKnock him out!", "FIGHT!"},
}};

engine::GameObject* BuildOverlay() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UITutorial", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UITutorial>();
    ui->targetPosition = {3, MainScene::kFloorTop + 2.75f};
    for (size_t i = 0; i < kHints.size(); ++i) {
        auto* panel = engine::UIBuilder::CreateImage("Step" + std::to_string(i), root->transform(),
                                                     engine::Color::White(), "ui/PopupFrame");
        // Top centre, clear of the joystick (bottom left), the hero's bars (top left) and the skip button.
        panel->rectTransform()->Place({0.5f, 1}, {0, -200}, {980, 260});
        auto* text = ScreenKit::Label("Text", panel->transform(), kHints[i].text, 40, {0, 40}, {900, 130});
        text->color = engine::Color{0.22f, 0.17f, 0.12f, 1};
        ui->btns[i] = ScreenKit::Button("Btn", panel->transform(), kHints[i].button, "ui/ButtonGreen", {0, -70}, {260, 90});
        ui->rects[i] = engine::Ref<engine::GameObject>(panel->gameObject());
    }
    ui->btnSkip = ScreenKit::Button("BtnSkip", root->transform(), "SKIP", "ui/ButtonOrange", {0, 0}, {200, 90});
    // Right, below the enemy's bar and avatar and above the weapon buttons.
    engine::RectTransform::Of(ui->btnSkip.get())->Place({1, 1}, {-140, -330}, {200, 90});
    return root->gameObject();
}
}  // namespace

void UITutorial::RegisterTemplate() { engine::Resources::RegisterTemplate(TutorialManager::kOverlay, BuildOverlay); }

}  // namespace game
