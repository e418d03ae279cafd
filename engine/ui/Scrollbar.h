// A bar whose handle shows and sets a 0..1 position (a scroll view's): size is the handle's share of the bar.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

/// Where the value 0 sits: left, bottom, or top (lists read from the top down).
enum class ScrollbarDirection { LeftToRight, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public DragHandler {
public:
    /// Moves inside its parent, the bar's sliding area (anchors are set).
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    /// Called with the new value whenever it changes through the pointer or SetValue.
    UIEvent<float> onValueChanged;

    /// Position 0..1 (0: left / bottom, or top for TopToBottom).
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The handle's length as 0..1 of the bar.
    float size() const { return size_; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }
    void UpdateVisuals() override;

private:
    void Set(float v, bool notify);
    void FollowPointer(Vec2 screen);
    RectTransform* Area() const;
    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // canvas units along the bar from the handle's centre to the grab point
};

}  // namespace engine
