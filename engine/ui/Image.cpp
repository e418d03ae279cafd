// Drawing UI images: plain, filled (by a sub-rectangle or a fan of triangles), aspect-kept; native size.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    // A sprite with 50 pixels per unit gets k = 2, so 200 pixels span 400 canvas units; a zero or
    // negative density falls back to one unit per pixel.
    float k = sprite->pixelsPerUnit > 0 ? Canvas::kReferencePixelsPerUnit / sprite->pixelsPerUnit : 1;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {float(sprite->Width()) * k, float(sprite->Height()) * k};
}

Rect Image::DrawnRect(const Rect& r) const {
    if (!preserveAspect || !sprite || sprite->Width() <= 0 || sprite->Height() <= 0 || r.w <= 0 || r.h <= 0) return r;
    float spriteAspect = float(sprite->Width()) / float(sprite->Height());
    Vec2 pivot = RectTransform::Of(this)->pivot;
    Rect out = r;
    // With a square sprite in a 200x100 rectangle, 2 > 1 narrows the width to 100, and a pivot.x
    // of 0.5 shifts x by 50 to share out the spare 100.
    if (r.w / r.h > spriteAspect) {
        out.w = r.h * spriteAspect;
        out.x += (r.w - out.w) * pivot.x;
    } else {
        out.h = r.w / spriteAspect;
        out.y += (r.h - out.h) * pivot.y;
    }
    return out;
}

// Points are in the unit square. The straight fills must keep the lower-left corner first and the
// upper-right third, because DrawGraphic rebuilds its rectangle from those two.
std::vector<Vec2> Image::FillPolygon(FillMethod method, int origin, float amount, bool clockwise) {
    float a = mathf::Clamp01(amount);
    if (a <= 0) return {};
    if (method == FillMethod::Horizontal) {
        float x0 = origin == Right ? 1 - a : 0, x1 = origin == Right ? 1 : a;
        return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
    }
    if (method == FillMethod::Vertical) {
        float y0 = origin == Top ? 1 - a : 0, y1 = origin == Top ? 1 : a;
        return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
    }
    // Radial: a fan from the centre, starting at the origin side's middle and sweeping a * 360 degrees.
    static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left (degrees, counter-clockwise from +x)
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = a * 360.f;
    float dir = clockwise ? -1.f : 1.f;
    auto edgePoint = [](float degrees) {
        float r = degrees * kDeg2Rad;
        Vec2 d{std::cos(r), std::sin(r)};
        // Dividing by the larger component pushes the direction out to the square's border: at 45
        // degrees both are about 0.707, giving the corner (1, 1).
        float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{0.5f + d.x * k, 0.5f + d.y * k};
    };
    std::vector<Vec2> poly{{0.5f, 0.5f}, edgePoint(start)};
    // The square's corners lie at 45, 135, 225 and 315 degrees: add those the sweep passes, in sweep order.
    std::vector<float> corners;
    for (float c : {45.f, 135.f, 225.f, 315.f}) {
        // Degrees swept before reaching the corner; adding 720 keeps fmod's input positive.
        // Counter-clockwise from 270, corner 315 gives 45 and corner 45 gives 135.
        float along = std::fmod((c - start) * dir + 720.f, 360.f);
        if (along > 0 && along < sweep) corners.push_back(along);
    }
    // The loop runs by absolute angle, so from 270 it meets corner 45 (135 along) before 315 (45
    // along); unsorted, the outline would cross itself.
    std::sort(corners.begin(), corners.end());
    for (float along : corners) poly.push_back(edgePoint(start + along * dir));
    poly.push_back(edgePoint(start + sweep * dir));
    return poly;
}

void Image::DrawGraphic(const UIDrawContext& ctx) {
    Color c = DrawColor();
    if (c.a <= 0) return;
    Rect r = DrawnRect(ctx.rect);
    auto toScreen = [&](Vec2 uv) { return ctx.toScreen.Apply({r.x + uv.x * r.w, r.y + uv.y * r.h}); };
    const Sprite* s = sprite.get();
    // A full radial fill still goes through the fan below.
    if (type == Type::Simple || (fillMethod != FillMethod::Radial360 && fillAmount >= 1)) {
        Draw2D::Quad(s, {toScreen({0, 0}), toScreen({1, 0}), toScreen({1, 1}), toScreen({0, 1})}, c);
        return;
    }
    std::vector<Vec2> poly = FillPolygon(fillMethod, fillOrigin, fillAmount, fillClockwise);
    if (poly.size() < 3) return;
    if (fillMethod != FillMethod::Radial360) {
        Vec2 lo = poly[0], hi = poly[2];
        // The same bounds place the quad and select the sprite's part, so a partial fill crops the
        // picture instead of squeezing it.
        Draw2D::Quad(s, {toScreen(lo), toScreen({hi.x, lo.y}), toScreen(hi), toScreen({lo.x, hi.y})}, c, 0,
                     Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        return;
    }
    std::vector<Vertex2D> vertices;
    vertices.reserve(poly.size());
    for (const Vec2& p : poly) vertices.push_back({toScreen(p), c, p});
    std::vector<int> indices;
    // Every triangle shares the centre, so sweeps past 180 degrees, whose outline is concave,
    // still fill correctly. Half a turn from the bottom has five points and three triangles.
    for (size_t i = 1; i + 1 < poly.size(); ++i) indices.insert(indices.end(), {0, int(i), int(i + 1)});
    Draw2D::Mesh(s, vertices, indices);
}

}  // namespace engine
