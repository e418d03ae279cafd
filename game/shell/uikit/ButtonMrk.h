// An abstract pointer button: pointer down calls DownClick, pointer up UpClick, and the pointer entering the
// button's area Click. Buttons that act on press and release (the fight's item buttons) derive from it.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class ButtonMrk : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    /// The pointer came over the button (or one of its children).
    virtual void OnPointerEnter(engine::PointerEventData& e);

    /// The pointer went down on the button.
    virtual void DownClick() = 0;
    /// The pointer that went down on the button came up.
    virtual void UpClick() = 0;
    /// The pointer entered the button's area.
    virtual void Click() = 0;

    /// Watches the pointer's hover to tell when it enters.
    void Update() override;

private:
    bool inside_ = false;
};

}  // namespace game
