// A pressable control: calls its onClick listeners in order when clicked (pointer down and up over it).
#pragma once
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    /// Called on each click while the button is interactable.
    UIEvent<> onClick;
    /// Called when the pointer goes down on the button while it is interactable.
    UIEvent<> onPointerDown;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
};

}  // namespace engine
