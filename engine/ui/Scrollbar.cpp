// Scrollbar value, handle placement and dragging along the sliding area.
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

// Non-finite input becomes 0 and the rest is clamped before the comparison, so setting 1.5 on a
// bar already at 1 tells nobody.
void Scrollbar::Set(float v, bool notify) {
    float old = value_;
    value_ = std::isfinite(v) ? mathf::Clamp01(v) : 0;
    UpdateVisuals();
    if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isfinite(s) ? mathf::Clamp01(s) : 1;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const float along = direction == ScrollbarDirection::TopToBottom ? 1 - value_ : value_;
    float lo = along * (1 - size_), hi = lo + size_;
    if (direction == ScrollbarDirection::LeftToRight) {
        h->anchorMin = {lo, 0};
        h->anchorMax = {hi, 1};
    } else {
        h->anchorMin = {0, lo};
        h->anchorMax = {1, hi};
    }
}

// The handle's parent is preferred because the anchors are relative to it, so pointer positions
// and handle placement use the same rectangle.
RectTransform* Scrollbar::Area() const {
    if (RectTransform* h = handleRect.get(); h && h->transform()->Parent())
        if (auto* a = h->transform()->Parent()->gameObject()->GetComponent<RectTransform>()) return a;
    return RectTransform::Of(this);
}

void Scrollbar::FollowPointer(Vec2 screen) {
    RectTransform* area = Area();
    Rect r = area->rect();
    bool horizontal = direction == ScrollbarDirection::LeftToRight;
    float length = horizontal ? r.w : r.h;
    // The handle's centre can only travel the length that the handle does not cover. For a length
    // of 200 and size 0.2 that is 160, and a pointer 100 along gives (100 - 20) / 160 = 0.5.
    float travel = length * (1 - size_);
    if (travel <= 1e-6f) return;  // the handle fills the bar: nowhere to go
    Vec2 local = area->ScreenToLocalPoint(screen);
    float along = (horizontal ? local.x - r.x : local.y - r.y) - grabOffset_;
    const float t = (along - length * size_ / 2) / travel;
    SetValue(direction == ScrollbarDirection::TopToBottom ? 1 - mathf::Clamp01(t) : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    RectTransform* h = handleRect.get();
    if (h && h->ContainsScreenPoint(e.position)) {
        RectTransform* area = Area();
        Vec2 grab = area->ScreenToLocalPoint(e.position), centre = area->ScreenToLocalPoint(h->ScreenCenter());
        // Remembers how far from its centre the handle was taken. FollowPointer subtracts this, so
        // the handle does not jump when the drag starts; a press elsewhere leaves it at 0 and
        // centres the handle on the pointer.
        grabOffset_ = direction == ScrollbarDirection::LeftToRight ? grab.x - centre.x : grab.y - centre.y;
        return;
    }
    FollowPointer(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace engine
