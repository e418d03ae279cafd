// The special-skill tutorial before the finishing blow: two pages over the fight and a panel that blocks the
// screen, shown on "Show" of `EventID::TutorialPow` and hidden by its "Hide" (the last hit posts it). The
// finishing cinematic prepares it only while `TutorialData::bPowCompleted` reads false, which it never does,
// and nothing posts "Show": the hooks are here, idle.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class UIButton;
class UITutorialPow;

class TutorialPow : public engine::Behaviour {
public:
    static constexpr const char* kOverlay = "Tutorial/UITutorialPow";

    engine::Ref<UITutorialPow> UI;
    engine::Ref<engine::GameObject> panelBlock;

    /// Hides and keeps the block panel; puts the pages, hidden, under the HUD.
    void Init(engine::Transform* hud, engine::GameObject* block);
    /// "Show": the block panel and the pages; any other text hides the block panel.
    void OnTutorial(const std::string& text);

    void Start() override;
    void OnDestroy() override;
    static void RegisterTemplate();

private:
    EventSubscriptions _ShowTutorial;
};

class UITutorialPow : public engine::Behaviour {
public:
    /// The two pages (template) and their buttons.
    std::array<engine::Ref<engine::GameObject>, 2> rects;
    engine::Ref<UIButton> btnNext, btnEnd;

    void Start() override;
    void Next();
    /// Resumes the finish and removes the pages.
    void End();
};

/// A marker component without behaviour.
class PowTutorial : public engine::Behaviour {};

}  // namespace game
