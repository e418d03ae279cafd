// The fight HUD's controller: the pause button (shown and hidden by PauseButton) and the pause screen with
// resume, retry and home.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/core/EventDispatcher.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace game {

class UIButton;
class UIPause;
class AnimatorPopUpScript;

class MenuCantro : public engine::Behaviour {
public:
    static constexpr const char* pathPrefix = "UI/UIPause";
    engine::Ref<UIPause> uiPause;
    engine::Ref<engine::Transform> rectUI;
    engine::Ref<UIButton> btnPause;
    engine::Ref<engine::GameObject> tLevels;
    EventSubscriptions _PauseButton;

    void Awake() override;
    void OnDestroy() override { _PauseButton.Clear(); }
    void PauseButton(bool bShow);
    void ClickPause();
    /// The first fight's tutorial manager and its overlay, with the tutorial's mark in place of the level strip.
    void CreateTutorial();
};

class UIPause : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIPause";
    engine::Ref<AnimatorPopUpScript> Anim;
    engine::Ref<UIButton> btnExit, btnHome, btnRetry;

    void Show();
    void Hide();
    void ClickHome();
    void ClickRetry();
    void OnDisable() override;
    static void RegisterTemplate();

private:
    bool shown_ = false;
};

}  // namespace game
