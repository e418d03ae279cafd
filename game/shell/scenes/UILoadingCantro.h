// The loading panel with a button: the button becomes usable only after the panel has been shown for a few
// real seconds (the waiting overlay's way out when a screen takes long to come).
#pragma once
#include "engine/core/Component.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class UILoadingCantro : public engine::Behaviour {
public:
    /// The panel's button; blocked until `duration` real seconds have passed since the panel was shown.
    engine::Ref<UIButton> btn;
    /// Real seconds the panel has been shown.
    float timer = 0;
    /// Real seconds before the button is usable.
    float duration = 5;
    /// The wait is running.
    bool bCheck = false;

    /// Each showing starts the wait again: timer 0, the button blocked.
    void OnEnable() override;
    /// Adds the real time of the frame; past `duration` the button becomes usable and stays so.
    void Update() override;
    /// Hides the panel.
    void Hide();
};

}  // namespace game
