// Anchor, pivot and size arithmetic, and the conversions between an object's space, the canvas and the screen.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
// Finds where a UI object lies by walking up its parents and composing layouts on the way back
// down, each a rectangle around the object's pivot plus a mapping to canvas units. LayoutOf does
// the walk, ending at a root canvas or at a screen-sized substitute, and ChildLayout does one
// step. Corner, bounds and hit queries recompute this on each call, and ScaleFactor takes canvas
// units to pixels. SetCanvasPosition runs the same arithmetic backwards.
Affine Translate(Vec2 t) { return Affine{1, 0, 0, 1, t.x, t.y}; }

// A zero scale on the object or a parent flattens the mapping and leaves no inverse, so this is
// checked before each use of Inverse.
bool Invertible(const Affine& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }

/// A stand-in root for objects outside any canvas: the screen at the default scale.
UILayout ScreenLayout() {
    Vec2 screen = Draw2D::ScreenSize();
    float s = Canvas::ScaleFactorFor(screen, {1920, 1080}, 0);
    // Pixels become canvas units: 1920 pixels at a scale of 1.5 are 1280 units.
    return {Rect{0, 0, screen.x / s, screen.y / s}, Affine{}};
}
}  // namespace

RectTransform::RectTransform() { EventSystem::NoteStructureChange(); }

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const Component* c) { return c ? Of(c->gameObject()) : nullptr; }

RectTransform& RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}
RectTransform& RectTransform::SetPivot(Vec2 p) {
    pivot = p;
    return *this;
}
RectTransform& RectTransform::SetSize(Vec2 size) {
    sizeDelta = size;
    return *this;
}
RectTransform& RectTransform::SetPosition(Vec2 position) {
    anchoredPosition = position;
    return *this;
}
RectTransform& RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    // Sharing one point makes the position an inset from that corner or edge: {1, 1} with position
    // {-10, -10} puts the top-right corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}
RectTransform& RectTransform::Stretch(Vec2 offMin, Vec2 offMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    return SetOffsets(offMin, offMax);
}
RectTransform& RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    sizeDelta = max - min;
    // Uses the size just set and the present pivot, so set the pivot first. Offsets {10, 10} and
    // {-10, -10} give a size delta of -20 and, with a centred pivot, position 0.
    anchoredPosition = min + Vec2::Scale(sizeDelta, pivot);
    return *this;
}

UILayout RectTransform::ChildLayout(const UILayout& parent, const Transform* child) {
    return ChildLayout(parent, child->gameObject()->GetComponent<RectTransform>(), child);
}

UILayout RectTransform::ChildLayout(const UILayout& parent, const RectTransform* rt, const Transform* child) {
    // Without a RectTransform the child's own rotation and scale are ignored too.
    if (!rt) return parent;
    const Rect& pr = parent.rect;
    Vec2 pmin{pr.x, pr.y}, psize{pr.w, pr.h};
    Vec2 aMin = pmin + Vec2::Scale(psize, rt->anchorMin);
    Vec2 aMax = pmin + Vec2::Scale(psize, rt->anchorMax);
    // In a parent 400 wide, anchors 0 and 1 with a size delta of -20 give 380; with both anchors
    // at one point the delta is the whole size.
    Vec2 size = (aMax - aMin) + rt->sizeDelta;
    Vec2 anchorRef = aMin + Vec2::Scale(aMax - aMin, rt->pivot);
    Vec2 pivotPos = anchorRef + rt->anchoredPosition;
    UILayout out;
    // The pivot is the origin, so rotation and scale act about it: width 100 with pivot 0.25 spans
    // -25 to 75.
    out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    // The child's transform applies first, then the parent's; swapping the factors would misplace
    // children of rotated or scaled parents.
    out.toCanvas = parent.toCanvas * Affine::TRS(pivotPos, child->LocalRotation(), child->LocalScale());
    return out;
}

UILayout RectTransform::LayoutOf(const Transform* t) {
    if (!t) return ScreenLayout();
    // The walk stops here, so objects above a root canvas have no effect. The translation puts the
    // canvas's bottom-left corner at 0, 0: width 1920 with pivot 0.5 starts at -960 and is shifted
    // by 960.
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Vec2 size = c->size();
        const auto* rt = t->gameObject()->GetComponent<RectTransform>();
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        return {Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}, Translate(Vec2::Scale(size, pivot))};
    }
    if (!t->Parent()) return ChildLayout(ScreenLayout(), t);
    return ChildLayout(LayoutOf(t->Parent()), t);
}

UILayout RectTransform::Layout() const { return LayoutOf(transform()); }

std::array<Vec2, 4> UILayout::CanvasCorners() const {
    const Rect& r = rect;
    return {toCanvas.Apply({r.x, r.y}), toCanvas.Apply({r.x + r.w, r.y}), toCanvas.Apply({r.x + r.w, r.y + r.h}),
            toCanvas.Apply({r.x, r.y + r.h})};
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const { return Layout().CanvasCorners(); }

Rect BoundsOf(const std::array<Vec2, 4>& c) {
    // Starts from a real corner rather than zero, so a box away from the origin does not stretch
    // to include it.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::CanvasRect() const { return BoundsOf(CanvasCorners()); }

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    auto c = CanvasCorners();
    float s = ScaleFactor();
    for (Vec2& p : c) p = p * s;
    return c;
}

Rect RectTransform::ScreenRect() const { return BoundsOf(ScreenCorners()); }

Vec2 RectTransform::ScreenCenter() const {
    UILayout l = Layout();
    const Rect& r = l.rect;
    return l.toCanvas.Apply({r.x + r.w / 2, r.y + r.h / 2}) * ScaleFactor();
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const {
    UILayout l = Layout();
    // A flattened layout yields {0, 0}, which is the pivot's own position.
    if (!Invertible(l.toCanvas)) return {};
    return l.toCanvas.Inverse().Apply(screen / ScaleFactor());
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    UILayout l = Layout();
    if (!Invertible(l.toCanvas)) return false;
    // Tested in the object's own space, so a rotated rectangle is hit by its true shape, not its
    // bounding box.
    return l.rect.Contains(l.toCanvas.Inverse().Apply(screen / ScaleFactor()));
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    const Transform* parent = transform()->Parent();
    UILayout pl = parent ? LayoutOf(parent) : ScreenLayout();
    if (!Invertible(pl.toCanvas)) return;
    Vec2 pivotPos = pl.toCanvas.Inverse().Apply(canvasPoint);
    const Rect& pr = pl.rect;
    Vec2 pmin{pr.x, pr.y}, psize{pr.w, pr.h};
    Vec2 aMin = pmin + Vec2::Scale(psize, anchorMin);
    Vec2 aMax = pmin + Vec2::Scale(psize, anchorMax);
    // Solves ChildLayout's pivot formula for the anchored position, so the two must change
    // together: a reference point at 200 and a target of 250 give 50.
    anchoredPosition = pivotPos - (aMin + Vec2::Scale(aMax - aMin, pivot));
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones.
    for (const Transform* t = transform(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float RectTransform::ScaleFactor() const {
    if (Canvas* c = canvas()) return c->scaleFactor();
    // Must use the same arguments as ScreenLayout, or pixel conversions would disagree with the
    // layout of objects outside a canvas.
    return Canvas::ScaleFactorFor(Draw2D::ScreenSize(), {1920, 1080}, 0);
}

}  // namespace engine
