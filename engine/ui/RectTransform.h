// The layout of a UI object inside its parent's rectangle: anchors, pivot, size and position in canvas units.
// It sits beside the object's Transform, whose local rotation (degrees) and scale apply about the pivot; the
// Transform's local position is not used by UI objects (their position comes from the fields here).
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;
class GameObject;

/// Where a UI object lies: its rectangle relative to its pivot and the mapping from there to canvas units.
struct UILayout {
    /// The object's rectangle in its own space, canvas units, relative to the pivot.
    Rect rect;
    /// Own space to canvas space (canvas units, origin bottom-left of the canvas, y up).
    Affine toCanvas;
    /// The rectangle's corners in canvas units (bottom-left, bottom-right, top-right, top-left).
    std::array<Vec2, 4> CanvasCorners() const;
};

/// The axis-aligned box around four points.
Rect BoundsOf(const std::array<Vec2, 4>& corners);

class RectTransform final : public Component {
public:
    /// Corners of the anchor box as fractions of the parent's rectangle (0, 0 bottom-left; 1, 1 top-right).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Point of the rectangle that position, rotation and scale refer to (0..1 of its size).
    Vec2 pivot{0.5f, 0.5f};
    /// Size minus the anchor box's size, canvas units (the plain size when both anchors are one point).
    Vec2 sizeDelta{100, 100};
    /// Pivot's offset from the anchor reference point (the anchor box lerped by the pivot), canvas units.
    Vec2 anchoredPosition{};

    RectTransform();

    /// The RectTransform of an object, added when it has none.
    static RectTransform* Of(GameObject* go);
    static RectTransform* Of(const Component* c);

    // Fluent set-up ------------------------------------------------------------------------------
    RectTransform& SetAnchors(Vec2 min, Vec2 max);
    RectTransform& SetPivot(Vec2 p);
    /// Size delta, canvas units.
    RectTransform& SetSize(Vec2 size);
    /// Anchored position, canvas units.
    RectTransform& SetPosition(Vec2 position);
    /// Anchors and pivot at one point of the parent (e.g. {1, 1} top-right), with a position and size in canvas units.
    RectTransform& Place(Vec2 anchor, Vec2 position, Vec2 size);
    /// Fills the parent, inset by `offsetMin` (bottom-left) and `offsetMax` (top-right, usually <= 0), canvas units.
    RectTransform& Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

    /// Bottom-left corner's offset from the anchor box's bottom-left, canvas units.
    Vec2 offsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }
    /// Top-right corner's offset from the anchor box's top-right, canvas units.
    Vec2 offsetMax() const { return anchoredPosition + Vec2::Scale(sizeDelta, Vec2{1, 1} - pivot); }
    /// Sets both offsets (keeps anchors and pivot), canvas units.
    RectTransform& SetOffsets(Vec2 min, Vec2 max);

    // Where it is -------------------------------------------------------------------------------
    /// The layout from the canvas down to this object (see UILayout).
    UILayout Layout() const;
    /// The rectangle relative to the pivot, canvas units (size is rect().w, rect().h).
    Rect rect() const { return Layout().rect; }
    /// Corners in canvas units: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> CanvasCorners() const;
    /// Bounding box of the corners, canvas units.
    Rect CanvasRect() const;
    /// Corners in screen pixels (origin bottom-left, y up): bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> ScreenCorners() const;
    /// Bounding box of the corners, screen pixels.
    Rect ScreenRect() const;
    /// Centre of the rectangle, screen pixels.
    Vec2 ScreenCenter() const;
    /// A screen point (pixels) in this object's own space (canvas units relative to the pivot).
    Vec2 ScreenToLocalPoint(Vec2 screen) const;
    /// True when the screen point (pixels) lies inside the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// Moves the pivot to a point of the canvas (canvas units), e.g. a marker over a world object.
    void SetCanvasPosition(Vec2 canvasPoint);

    /// The root canvas this object is drawn by, or null.
    Canvas* canvas() const;
    /// Screen pixels per canvas unit for this object (the root canvas's scale factor).
    float ScaleFactor() const;

    /// The layout of `child` inside a parent laid out as `parent` (objects without a RectTransform fill the parent).
    static UILayout ChildLayout(const UILayout& parent, const Transform* child);
    /// The same with the child's RectTransform already at hand (null: it has none).
    static UILayout ChildLayout(const UILayout& parent, const RectTransform* rt, const Transform* child);
    /// The layout of any object of a UI hierarchy (a root canvas fills the screen in canvas units).
    static UILayout LayoutOf(const Transform* t);
};

}  // namespace engine
