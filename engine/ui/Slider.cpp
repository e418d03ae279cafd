// Slider value rules, the fill and handle anchors, and following the pointer along the drag area.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Accepts minValue above maxValue by sorting them first, and turns non-finite input into the lower
// limit. As value() runs this on each read, a limit changed later takes effect without a new
// SetValue.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    if (std::fabs(range) < 1e-9f) return 0;
    // Keeping the sign of the range makes reversed limits work: from 10 to 0, a value of 7.5 gives
    // -2.5 / -10 = 0.25.
    return mathf::Clamp01((value() - minValue) / range);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * mathf::Clamp01(n)); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Read through value(), so the comparison below uses the old value as the current limits show
    // it.
    float old = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {n, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        // Both x anchors sit at the same point, so the handle keeps its own width and only its
        // position follows the value.
        h->anchorMin = {n, 0};
        h->anchorMax = {n, 1};
    }
}

RectTransform* Slider::DragArea() const {
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->transform()->Parent())
            if (auto* area = part->transform()->Parent()->gameObject()->GetComponent<RectTransform>()) return area;
    return RectTransform::Of(this);
}

void Slider::FollowPointer(Vec2 screen) {
    RectTransform* area = DragArea();
    Rect r = area->rect();
    if (r.w <= 0) return;
    float x = area->ScreenToLocalPoint(screen).x - grabOffset_;
    // With the area starting at -50 and 200 wide, a pointer at 0 gives 50 / 200 = 0.25, which is
    // 2.5 in a range of 0..10, or 3 with wholeNumbers. Positions beyond the ends are clamped by
    // SetNormalizedValue.
    SetNormalizedValue((x - r.x) / r.w);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Checked again because the base method's early return ends only the base's own work.
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    RectTransform* h = handleRect.get();
    if (h && h->ContainsScreenPoint(e.position)) {
        // Grabbing the handle keeps it under the pointer where it was taken, without a jump.
        RectTransform* area = DragArea();
        grabOffset_ = area->ScreenToLocalPoint(e.position).x - area->ScreenToLocalPoint(h->ScreenCenter()).x;
        return;
    }
    FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace engine
