// Scroll view movement: bounds in viewport space, clamping, normalised positions, stepping and scrollbars.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {
constexpr float kEpsilon = 0.001f;
// Tests the determinant: a view or parent scaled to zero on an axis has no inverse, and callers
// then leave the content where it is.
bool Invertible(const Affine& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }
}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : RectTransform::Of(this); }

// Brings both rectangles into the viewport's local space, so the results can be compared directly.
// Returns false, with the bounds not to be used, when there is no content or the view's transform
// cannot be inverted.
bool ScrollRect::GetBounds(Bounds& c, Bounds& v) const {
    RectTransform* ct = content.get();
    if (!ct) return false;
    UILayout vl = View()->Layout();
    if (!Invertible(vl.toCanvas)) return false;
    Affine toView = vl.toCanvas.Inverse();
    auto corners = ct->CanvasCorners();
    // Starting from a real corner and growing over all of them gives an axis-aligned box even when
    // the content is rotated against the view.
    c.min = c.max = toView.Apply(corners[0]);
    for (const Vec2& p : corners) {
        Vec2 q = toView.Apply(p);
        c.min = {std::min(c.min.x, q.x), std::min(c.min.y, q.y)};
        c.max = {std::max(c.max.x, q.x), std::max(c.max.y, q.y)};
    }
    v.min = {vl.rect.x, vl.rect.y};
    v.max = {vl.rect.x + vl.rect.w, vl.rect.y + vl.rect.h};
    // Content smaller than the view is padded out to it around its pivot, so it stays where its pivot puts it.
    Vec2 size = c.max - c.min, vsize = v.max - v.min;
    // Example: content 10..70 in a view 0..100 with pivot 0.5 lacks 40 and is padded to -10..90.
    // Clamping then shifts it by 10, which centres the content at 20..80. After this step the
    // bounds are at least as large as the view, which ApplyClamp relies on.
    if (size.x < vsize.x) {
        float d = vsize.x - size.x;
        c.min.x -= d * ct->pivot.x;
        c.max.x += d * (1 - ct->pivot.x);
    }
    if (size.y < vsize.y) {
        float d = vsize.y - size.y;
        c.min.y -= d * ct->pivot.y;
        c.max.y += d * (1 - ct->pivot.y);
    }
    return true;
}

// Goes through canvas space because anchoredPosition is measured in the units of the content's
// parent, which may be scaled or rotated against the view. If the parent is scaled by 2 and the
// view is not, a vector of 10 becomes 5.
Vec2 ScrollRect::ViewToContentParent(Vec2 v) const {
    RectTransform* ct = content.get();
    if (!ct) return {};
    Vec2 canvasVector = View()->Layout().toCanvas.ApplyVector(v);
    UILayout pl = RectTransform::LayoutOf(ct->transform()->Parent());
    if (!Invertible(pl.toCanvas)) return {};
    return pl.toCanvas.Inverse().ApplyVector(canvasVector);
}

void ScrollRect::ApplyClamp() {
    Bounds c, v;
    if (!GetBounds(c, v)) return;
    Vec2 offset;
    // With content at least as large as the view, only one side can show a gap. For a view 0..100,
    // content 20..220 gives -20 (shift left), content -120..80 gives 20 (shift right), and content
    // -50..150 gives 0.
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        float minOffset = vmin - cmin, maxOffset = vmax - cmax;
        if (minOffset < -kEpsilon) return minOffset;  // a gap at the left / bottom
        if (maxOffset > kEpsilon) return maxOffset;   // a gap at the right / top
        return 0.f;
    };
    if (horizontal) offset.x = axis(c.min.x, c.max.x, v.min.x, v.max.x);
    if (vertical) offset.y = axis(c.min.y, c.max.y, v.min.y, v.max.y);
    if (offset.x != 0 || offset.y != 0) content->anchoredPosition += ViewToContentParent(offset);
}

// Callers save the position before moving and pass it here after clamping, so a move that was
// clamped away entirely raises no event. The scrollbars are updated first, so listeners find them
// already in step.
void ScrollRect::AfterMove(Vec2 oldPosition) {
    UpdateScrollbars();
    if (content && content->anchoredPosition != oldPosition) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContentBy(Vec2 delta) {
    RectTransform* ct = content.get();
    if (!ct) return;
    Vec2 old = ct->anchoredPosition;
    ct->anchoredPosition += ViewToContentParent(delta);
    ApplyClamp();
    AfterMove(old);
}

// Measures how much content lies hidden before the view's left / bottom edge as a share of all
// that is hidden. Content -50..250 in a view 0..100 hides 200, of which 50 is on the left, so x is
// 0.25.
Vec2 ScrollRect::normalizedPosition() const {
    Bounds c, v;
    if (!GetBounds(c, v)) return {};
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        float hidden = (cmax - cmin) - (vmax - vmin);
        if (hidden <= kEpsilon) return vmin > cmin + kEpsilon ? 1.f : 0.f;  // nothing to scroll: no division
        return (vmin - cmin) / hidden;
    };
    return {axis(c.min.x, c.max.x, v.min.x, v.max.x), axis(c.min.y, c.max.y, v.min.y, v.max.y)};
}

// Inverse of normalizedPosition: finds where the content's minimum must lie and moves by the
// difference. With content -50..250 and a view 0..100, x = 0.75 needs a minimum of -150, so the
// content moves by -100. An axis that fits in the view or gets a non-finite value is left alone.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Bounds c, v;
    if (!GetBounds(c, v)) return;
    Vec2 delta;
    float hx = (c.max.x - c.min.x) - (v.max.x - v.min.x), hy = (c.max.y - c.min.y) - (v.max.y - v.min.y);
    if (hx > kEpsilon && std::isfinite(p.x)) delta.x = (v.min.x - mathf::Clamp01(p.x) * hx) - c.min.x;
    if (hy > kEpsilon && std::isfinite(p.y)) delta.y = (v.min.y - mathf::Clamp01(p.y) * hy) - c.min.y;
    if (delta.x != 0 || delta.y != 0) MoveContentBy(delta);
}

// The other axis is handed its own current position, so it stays put.
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::StepItems(int count, float itemSize) {
    if (!std::isfinite(itemSize)) return;
    float d = float(count) * itemSize;
    // The content moves against the view: going right shifts it left, and going down shifts it up,
    // since y points up. Two items of 50 give {-100, 100}.
    MoveContentBy({horizontal ? -d : 0, vertical ? d : 0});
}

void ScrollRect::StepPages(int count) {
    Rect r = View()->rect();
    MoveContentBy({horizontal ? -float(count) * r.w : 0, vertical ? float(count) * r.h : 0});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    // Taken from the press position, not the current one, so movement made before the drag began
    // is included.
    dragStartPointer_ = View()->ScreenToLocalPoint(e.pressPosition);  // the content stays under the finger
    dragStartContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* ct = content.get();
    if (!dragging_ || !ct || !isActiveAndEnabled()) return;
    Vec2 d = View()->ScreenToLocalPoint(e.position) - dragStartPointer_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Vec2 old = ct->anchoredPosition;
    // Each position is computed from the drag's start and not from the last event, so clamping
    // adds no drift: a pointer that overshoots the end must come back to the matching point before
    // the content follows again.
    ct->anchoredPosition = dragStartContent_ + ViewToContentParent(d);
    ApplyClamp();
    AfterMove(old);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* ct = content.get();
    if (!ct) return;
    Vec2 old = ct->anchoredPosition;
    ApplyClamp();
    // Runs even if nothing was clamped, because a changed content or view size alters the
    // scrollbars' share; the event is raised only if the position changed.
    AfterMove(old);
}

void ScrollRect::OnDisable() { dragging_ = false; }

void ScrollRect::OnDestroy() {
    SetHorizontalScrollbar(nullptr);
    SetVerticalScrollbar(nullptr);
}

void ScrollRect::UpdateScrollbars() {
    Bounds c, v;
    if (!GetBounds(c, v)) return;
    Vec2 n = normalizedPosition();
    // The visible part of the content: a view of 100 over content of 300 gives a handle of about
    // 0.33. Empty content counts as fully visible, which also avoids dividing by zero.
    auto share = [](float content, float view) { return content > kEpsilon ? mathf::Clamp01(view / content) : 1.f; };
    if (Scrollbar* b = hBar_.get()) {
        b->SetSize(share(c.max.x - c.min.x, v.max.x - v.min.x));
        // Set without notifying, since the bar's listener from Link would otherwise scroll this
        // view again in response to its own move.
        b->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* b = vBar_.get()) {
        b->SetSize(share(c.max.y - c.min.y, v.max.y - v.min.y));
        b->SetValueWithoutNotify(n.y);
    }
}

// The old bar's listener is removed first, or that bar would go on scrolling this view. A null bar
// stops after unlinking, which is how OnDestroy releases both bars.
void ScrollRect::Link(Ref<Scrollbar>& slot, int& listener, Scrollbar* bar, bool horizontalAxis) {
    if (Scrollbar* old = slot.get()) old->onValueChanged.RemoveListener(listener);
    slot = bar;
    listener = 0;
    if (!bar) return;
    // The callback holds a Ref and checks it on each call, because the bar may outlive this view.
    Ref<ScrollRect> self(this);
    listener = bar->onValueChanged.AddListener([self, horizontalAxis](float value) {
        if (ScrollRect* s = self.get()) {
            if (horizontalAxis)
                s->SetHorizontalNormalizedPosition(value);
            else
                s->SetVerticalNormalizedPosition(value);
        }
    });
    UpdateScrollbars();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) { Link(hBar_, hListener_, bar, true); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) { Link(vBar_, vListener_, bar, false); }

}  // namespace engine
