// The joystick hint and its template.
#include "game/fight/tutorial/JoystickTutorial.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/tutorial/TutorialManager.h"
#include "game/fighters/control/JoystickSetting.h"
#include "game/fighters/control/PlayerControl.h"

namespace game {

// Shows a hint over the movement joystick until the player uses it. Awake creates the hint, and
// Start subscribes to TutorialManager and hides it; from then on ShowJoystick acts on the
// manager's commands, and the Watch coroutine reads the stick each frame to hide the hint again. A
// "skip" destroys the hint and disables the component, so later commands do nothing. The dead zone
// is strict: an axis at exactly 0.1 still counts as rest, in either direction.
bool JoystickTutorial::Moved(engine::Vec2 axes) { return std::fabs(axes.x) > kDeadZone || std::fabs(axes.y) > kDeadZone; }

void JoystickTutorial::Awake() {
    joystickSetting = GetComponent<JoystickSetting>();
    // Without the template panelTutorial stays empty. The later uses check for that, so the
    // joystick commands still work without a hint.
    auto* hint = engine::Resources::HasTemplate(kHint) ? engine::Instantiate(kHint, transform()) : nullptr;
    if (!hint) {
        spdlog::warn("JoystickTutorial: no hint \"{}\"", kHint);
        return;
    }
    hint->name = "panelTutorial_Joy";
    panelTutorial = engine::Ref<engine::Transform>(hint->transform());
}

void JoystickTutorial::Start() {
    engine::Ref<JoystickTutorial> self(this);
    if (auto* manager = TutorialManager::Instance())
        manager->RegisterShowJoy([self](const std::string& command) {
            if (auto* p = self.get()) p->ShowJoystick(command);
        });
    else
        spdlog::warn("JoystickTutorial: no tutorial manager; the hint stays hidden");
    // Switched off and not destroyed, because ShowJoystick turns the same object on again.
    if (auto* hint = panelTutorial.get()) hint->gameObject()->SetActive(false);
}

void JoystickTutorial::ShowJoystick(const std::string& command) {
    if (!enabled) return;
    if (command == "skip") {
        // The watcher ends before its hint is destroyed.
        StopCoroutine(watch_);
        if (auto* hint = panelTutorial.get()) engine::Destroy(hint->gameObject());
        panelTutorial.reset();
        enabled = false;
        return;
    }
    if (auto* setting = joystickSetting.get()) setting->ShowJoy();
    if (auto* hint = panelTutorial.get()) {
        hint->gameObject()->SetActive(true);
        // Later siblings draw on top, so the hint isn't covered by the rest of the panel.
        hint->SetAsLastSibling();
    }
    // A repeated command replaces the running watcher, so two never run side by side.
    StopCoroutine(watch_);
    watch_ = StartCoroutine(Watch());
}

engine::Routine JoystickTutorial::Watch() {
    bool done = false;
    while (true) {
        // Tested ahead of the stick, so the hint goes one frame after the movement: moved in frame
        // 10, hidden in frame 11.
        if (done) {
            if (auto* hint = panelTutorial.get()) hint->gameObject()->SetActive(false);
            co_return;
        }
        if (Moved(PlayerControl::Axes())) done = true;
        co_await engine::NextFrame{};
    }
}

namespace {
engine::GameObject* BuildHint() {
    engine::World::Batch batch;
    auto* panel = engine::UIBuilder::CreateRect("panelTutorial", nullptr);
    // Over the left joystick, which sits in the bottom-left corner.
    panel->Place({0, 0}, {10, 330}, {460, 170});
    auto* frame = engine::UIBuilder::CreateImage("Frame", panel->transform(), engine::Color{1, 1, 1, 0.92f}, "ui/TalkBox");
    frame->rectTransform()->Stretch();
    // The hint lies over the joystick, so its images must let the drag through.
    frame->raycastTarget = false;
    ScreenKit::Label("Text", panel->transform(), "Drag here to move", 40, {0, 15}, {420, 90});
    auto* hand = engine::UIBuilder::CreateImage("Hand", panel->transform(), engine::Color::White(), "ui/HandDown");
    hand->rectTransform()->SetSize({110, 110}).SetPosition({0, -140});
    hand->raycastTarget = false;
    return panel->gameObject();
}
}  // namespace

void JoystickTutorial::RegisterTemplate() { engine::Resources::RegisterTemplate(kHint, BuildHint); }

}  // namespace game
