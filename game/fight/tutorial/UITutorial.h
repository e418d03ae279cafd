// The first fight's overlay: four hint panels shown in turn, the marker placed after the joystick panel, and the
// skip button; the last panel (or skip) starts the fight once.
#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class UIButton;

class UITutorial : public engine::Behaviour {
public:
    static constexpr const char* kMarker = "Tutorial/MyTarget";
    /// Game seconds between the third panel's button and the last panel.
    static constexpr float kLastHintDelay = 4;

    /// The button of each panel that moves the tutorial on, and the panels, steps 0 to 3 (template).
    std::array<engine::Ref<UIButton>, 4> btns;
    std::array<engine::Ref<engine::GameObject>, 4> rects;
    /// The skip button (template); its click is SkipTutorial.
    engine::Ref<UIButton> btnSkip;
    /// Where the marker stands in the arena (template value, world units).
    engine::Vec2 targetPosition{3, 0};
    /// The fight start was requested (at most once).
    bool bShowReady = false;
    /// The marker once created.
    engine::Ref<engine::Transform> myTarget;

    void ShowStep(int index);
    void SkipStep(int index);
    void SkipStep1();
    void SkipStep2();
    void SkipStep3();
    void SkipStep4();
    /// "show" shows panel 2; any other command removes the overlay.
    void ShowStep3(const std::string& command);
    void ShowStep4();
    void SkipTutorial();
    /// Index of the panel shown, or -1.
    int ShownStep() const;

    void Start() override;
    /// With --autoplay: presses the button of the panel shown once it has been up a second.
    void Update() override;
    static void RegisterTemplate();

private:
    void RequestFight();
    int botStep_ = -1;
    float botLook_ = 0;
};

}  // namespace game
