// The first-fight tutorial's manager.
#include "game/fight/tutorial/TutorialManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/fight/start/FightStart.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

// Relays commands between the tutorial overlay, the joystick hint and the fight start through
// stored callbacks, and skips the ones that are unset. ShowReady runs its body once: it starts the
// fight, saves the tutorial as done and destroys the object. OnDestroy then tells the hint and the
// overlay to close, however the manager went.
void TutorialManager::Awake() {
    if (!instance_) instance_ = this;
    BadLogic::bTutorial = true;
}

void TutorialManager::Init(engine::Transform* rect) {
    if (!engine::Resources::HasTemplate(kOverlay) || !engine::Instantiate(kOverlay, rect))
        spdlog::warn("TutorialManager: no overlay \"{}\"", kOverlay);
}

void TutorialManager::ShowJoystick() {
    if (_ShowJoystick) _ShowJoystick("show");
}

void TutorialManager::JoyEndMove() {
    if (_CallStep3) _CallStep3("show");
}

void TutorialManager::ShowReady() {
    if (ended_) return;
    ended_ = true;
    if (_CreateUIReady) {
        _CreateUIReady();
    } else if (auto* ready = engine::FindObjectOfType<ReadyManager>()) {
        // The fight start registers within a frame of the manager; should it not have, the fight still starts.
        spdlog::warn("TutorialManager: no fight start registered; the fight starts at once");
        ready->IgnoreReady();
    } else {
        spdlog::warn("TutorialManager: no fight start in this scene");
    }
    TutorialData::SetbStartTutorial(false);
    spdlog::info("first-fight tutorial done: the fight starts");
    engine::Destroy(gameObject());
}

void TutorialManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
    // The callbacks are moved out and the members cleared before either one runs, so a callback
    // that calls back into this manager finds nothing left to run and cannot loop.
    auto joystick = std::move(_ShowJoystick);
    auto step3 = std::move(_CallStep3);
    _ShowJoystick = nullptr;
    _CreateUIReady = nullptr;
    _CallStep3 = nullptr;
    if (joystick) joystick("skip");
    if (step3) step3("ready");
}

}  // namespace game
