// A value between minValue and maxValue set by dragging along it (left to right): moves its fill's right edge
// and its handle; onValueChanged hears each change made by the pointer or SetValue.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;
    /// Stretched from the left of its parent to the value (anchors are set).
    Ref<RectTransform> fillRect;
    /// Placed at the value along its parent, which is also the area the pointer drags over.
    Ref<RectTransform> handleRect;
    /// Called with the new value whenever it changes through the pointer or SetValue.
    UIEvent<float> onValueChanged;

    /// The value, kept within minValue..maxValue (and whole when wholeNumbers).
    float value() const { return Clamp(value_); }
    void SetValue(float v);
    /// Changes the value (and the fill and handle) without telling the listeners.
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }
    void UpdateVisuals() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(Vec2 screen);
    RectTransform* DragArea() const;
    float value_ = 0;
    float grabOffset_ = 0;  // canvas units from the handle's centre to where it was grabbed
};

}  // namespace engine
