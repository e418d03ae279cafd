// A screen-space UI overlay on a root object: scales a 1920x1080 reference layout to the window and draws
// its hierarchy after the world, in sibling order (later siblings on top). A nested canvas with
// overrideSorting draws its subtree on its own, at its own sortingOrder (to lift a control above a blocker).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderOverlay.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class GameObject;

class Canvas final : public Behaviour, public RenderOverlay {
public:
    /// Sprite pixels per canvas unit at native size (a sprite of 100 pixels per world unit shows 1:1).
    static constexpr float kReferencePixelsPerUnit = 100;

    /// The layout's design size, canvas units.
    Vec2 referenceResolution{1920, 1080};
    /// 0 scales by the width ratio, 1 by the height ratio, in between blends them (geometrically).
    float matchWidthOrHeight = 0;
    /// On a screen wider than the reference's shape, scale by the height ratio instead, so that the whole layout
    /// stays on screen (the extra width goes to the sides); on other shapes `matchWidthOrHeight` holds.
    bool expandOnWide = true;
    /// Canvases draw lowest first; ties in the order they were enabled. Later draws are on top and hit first.
    int sortingOrder = 0;
    /// For a nested canvas: draw its subtree on its own at sortingOrder rather than inside its parent.
    bool overrideSorting = false;

    /// Screen pixels per canvas unit for a screen size (pixels), reference size and match value.
    static float ScaleFactorFor(Vec2 screenPixels, Vec2 reference, float match);

    /// Screen pixels per canvas unit (from the root canvas and the current screen size).
    float scaleFactor() const;
    /// The root canvas's size in canvas units (the screen size divided by the scale factor).
    Vec2 size() const;
    /// True for a canvas with no canvas above it.
    bool isRootCanvas() const;
    /// The topmost canvas above (or this one).
    Canvas* rootCanvas() const;
    /// True when this canvas draws itself: a root, or a nested one with overrideSorting.
    bool DrawsSeparately() const;

    /// Screen pixels (y up) -> canvas units.
    Vec2 ScreenToCanvasPoint(Vec2 screen) const { return screen / scaleFactor(); }
    /// Canvas units -> screen pixels (y up).
    Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    /// A world position (world units) seen by `camera` (null: the main camera) -> canvas units.
    Vec2 WorldToCanvasPoint(Vec2 world, const Camera* camera = nullptr) const;

    /// One object visited by Walk, in drawing order.
    struct Node {
        GameObject* gameObject;
        UILayout layout;
        /// Clip rectangle from the masks above, canvas units; nullopt when unclipped.
        std::optional<Rect> clip;
        /// True when the object has an enabled Mask (its children are clipped to it).
        bool masks;
    };
    /// Visits this canvas's active objects depth first in drawing order; `enter` returns false to skip the
    /// children; `leave` (optional) runs after the children of a node whose enter returned true. Subtrees of
    /// nested canvases that draw separately, or whose Canvas component is disabled, are not visited.
    void Walk(const std::function<bool(const Node&)>& enter, const std::function<void(const Node&)>& leave = {}) const;

    /// The object of the topmost raycast-target graphic at a point (canvas units) among what this canvas
    /// draws: the last one a Walk would find there, found by walking from the top down; null when none.
    GameObject* TopmostRaycastTarget(Vec2 canvasPoint) const;
    /// TopmostRaycastTarget at a screen point (pixels, y up). The pointer asks this every frame: a root canvas
    /// keeps the layouts of what it draws between calls and compares them with the objects on each call (no
    /// layout maths), lays out again only the subtrees whose rectangles or transforms changed and gathers its
    /// objects again when the hierarchy or its components did. The answer is always the walk's.
    GameObject* TopmostRaycastTargetAtScreen(Vec2 screen) const;
    /// Gathers and lays out what TopmostRaycastTargetAtScreen keeps, if it is not kept yet, so that the first
    /// question finds it ready (the UI is made at a scene's load, the first press comes in play).
    void PreparePointerLayout() const;

    /// Order in which this canvas was enabled (tie-break between equal sorting orders).
    uint64_t EnableSerial() const { return enableSerial_; }

    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Canvas();
    ~Canvas() override;

private:
    friend class EventSystem;
    /// TopmostRaycastTargetAtScreen of a root canvas, for the event system that knows it is one.
    GameObject* TopmostOfRootAtScreen(Vec2 screen, uint64_t structure) const;

    struct HitCache;
    uint64_t enableSerial_ = 0;
    mutable std::unique_ptr<HitCache> hits_;
};

}  // namespace engine
