// The menu's slide-out panel: shown and hidden by an animation stepped on real time, so it moves while paused.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

class NewUICantro : public engine::Behaviour {
public:
    /// The panel is out.
    bool bShow = false;
    /// The panel's animator (triggers "show" and "hide").
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> btnShow, btnHide;

    /// Shows the panel when the automatic show is due; otherwise makes it due for the next time.
    void AutoShow();
    void Show();
    void Hide();
    /// The end of the show animation: the animator stops.
    void OnShow();
    /// The end of the hide animation: the panel's object is hidden.
    void OnHide();

    void Awake() override;
    /// Each menu visit offers the panel once (AutoShow), after the menu's controller has made its choice.
    void Start() override { AutoShow(); }
};

/// Part of the panel that the animation's end events call.
class NewUIContact : public engine::Behaviour {
public:
    engine::Ref<NewUICantro> newUICantro;
    /// A rectangle of the panel, sized to sizeDelta once the panel is out.
    engine::Ref<engine::RectTransform> rectTarget;
    engine::Vec2 sizeDelta{0, 0};

    void Show();
    void Hide();
    /// Binds the animation's end events "Show" and "Hide" of the animator on the same object.
    void Awake() override;
};

}  // namespace game
