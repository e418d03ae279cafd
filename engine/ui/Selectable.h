// Base of the interactive controls (Button, Toggle, Slider, Scrollbar, InputField): the interactable flag,
// the colour transition of a target graphic through normal, highlighted, pressed and disabled, and selection.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// How a control shows its state: by tinting its target graphic, or not at all.
enum class SelectableTransition { None, ColorTint };

/// Tints (multiplied into the target graphic's colour) for each state; applied at once, no fade.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    /// Scales the tint (1 leaves it as set).
    float colorMultiplier = 1;
};

class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    /// A control that is not interactable ignores the pointer (but still blocks what is under it).
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted by the transition; unset: the Graphic on the same object.
    Ref<Graphic> targetGraphic;

    /// Interactable, enabled and active.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    /// The state the control shows now.
    SelectionState currentSelectionState() const;
    /// True while the pointer is over the control or one of its children.
    bool isPointerInside() const { return pointerInside_; }
    /// True between this control's pointer-down and the matching pointer-up.
    bool isPointerDown() const { return pointerDown_; }
    Graphic* TargetGraphic() const;
    RectTransform* rectTransform() const;

    /// Called when the control becomes / stops being the selected object.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Engine hook: the pointer's hover state this frame; applies the colour state and UpdateVisuals.
    void RefreshState(GameObject* hovered);
    /// Brings the control's parts in line with its value (check mark, fill, handle); run with each refresh.
    virtual void UpdateVisuals() {}

private:
    void ApplyTint();
    mutable Ref<Graphic> ownGraphic_;  // the first graphic on the object, as last looked up
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
