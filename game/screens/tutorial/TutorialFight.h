// The menu's fight tutorial, run on every menu start until it completes: the player is led to upgrade the hero on
// display, then to press the campaign button; only the control to press stands above the menu's input blocker.
#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class UIButton;

class TutorialFight : public engine::Behaviour {
public:
    std::string path = "Tutorial/UITutorialFight";
    /// Blocker on, the hero screen's upgrade panel above it, and the overlay under `hud`.
    void Setup(engine::Transform* hud);
};

class UITutorialFight : public engine::Behaviour {
public:
    /// Real seconds between the upgrade tap and the campaign hint.
    static constexpr float kFightHintDelay = 1;
    /// The live overlay; a destroyed one counts as none.
    static UITutorialFight* Instance() { return instance_.get(); }

    /// Panel 0 the upgrade hint, panel 1 the campaign hint (template).
    std::array<engine::Ref<engine::GameObject>, 2> panels;
    engine::Ref<UIButton> btnSkip;

    void ShowUpgrade(bool b);
    void ShowFight(bool b);
    /// The upgrade was tapped (bought or not): the campaign hint follows a second later.
    void CompleteUpgrade();
    void _ShowFight();
    void OnSkip();

    void Awake() override;
    void Start() override;
    /// With --autoplay: taps the upgrade button once the hint has been up a second.
    void Update() override;
    void OnDestroy() override;
    static void RegisterTemplate();

private:
    static inline engine::Ref<UITutorialFight> instance_;
    bool upgraded_ = false;
    bool holding_ = false;
    float botLook_ = 0;
    void Release();
};

}  // namespace game
