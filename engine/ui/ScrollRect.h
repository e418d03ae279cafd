// A scroll view: dragging moves its content inside the viewport, clamped so the content never leaves a gap
// (content smaller than the view stays put by its pivot). Normalised position 0..1 per axis (0: left / bottom),
// optional scrollbars kept in step, and stepping by items or pages for stepped lists.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    /// What moves: a child of the viewport (its anchoredPosition is changed).
    Ref<RectTransform> content;
    /// The visible window; unset: this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    /// Called with the normalised position whenever the content moves.
    UIEvent<Vec2> onValueChanged;

    /// Links a scrollbar (null unlinks): it shows the position and the visible share, and moving it scrolls.
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);
    Scrollbar* horizontalScrollbar() const { return hBar_.get(); }
    Scrollbar* verticalScrollbar() const { return vBar_.get(); }

    /// 0..1 per axis: 0 shows the left / bottom end, 1 the right / top end. An axis whose content fits in the
    /// view reads 0 (or 1 when the content sits below / left of the view's edge) and does not move.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    /// Moves the view by `count` items of `itemSize` canvas units along each scrolling axis: forward is to the
    /// right and down the list (negative counts go back); clamped at the ends.
    void StepItems(int count, float itemSize);
    /// Moves the view by `count` viewport lengths along each scrolling axis (as StepItems).
    void StepPages(int count);
    /// Moves the content by a vector in viewport units (canvas units), then clamps it.
    void MoveContentBy(Vec2 delta);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// Keeps the content clamped (it may have changed size) and the scrollbars in step.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Bounds {
        Vec2 min, max;  // viewport space, canvas units
    };
    RectTransform* View() const;
    /// Content bounds (grown to the view's size about the content's pivot where smaller) and view bounds.
    bool GetBounds(Bounds& content, Bounds& view) const;
    /// A vector of viewport space as a vector of the content's parent space.
    Vec2 ViewToContentParent(Vec2 v) const;
    void ApplyClamp();
    void AfterMove(Vec2 oldPosition);
    void UpdateScrollbars();
    void Link(Ref<Scrollbar>& slot, int& listener, Scrollbar* bar, bool horizontalAxis);

    Ref<Scrollbar> hBar_, vBar_;
    int hListener_ = 0, vListener_ = 0;
    Vec2 dragStartPointer_;  // viewport space
    Vec2 dragStartContent_;  // content's anchored position
    bool dragging_ = false;
};

}  // namespace engine
