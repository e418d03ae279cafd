// Sprite quads from the object's full local-to-world transform.
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace engine {

Vec2 SpriteRenderer::WorldSize() const {
    if (!sprite) return {};
    Vec2 s = transform()->LossyScale();
    Vec2 w = sprite->WorldSize();
    return {w.x * std::fabs(s.x), w.y * std::fabs(s.y)};
}

std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
    if (!sprite) return {};
    Vec2 size = sprite->WorldSize();
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    // A flip mirrors the image about the pivot: the image corners swap sides.
    float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    Affine m = transform()->LocalToWorld();
    return {m.Apply({x0 * fx, y0 * fy}), m.Apply({x1 * fx, y0 * fy}), m.Apply({x1 * fx, y1 * fy}), m.Apply({x0 * fx, y1 * fy})};
}

void SpriteRenderer::Draw(const CameraView& view) {
    if (!sprite || color.a <= 0) return;
    auto c = WorldCorners();
    for (auto& p : c) p = view.worldToScreen.Apply(p);
    Draw2D::Quad(sprite.get(), c, color, greyscale);
}

}  // namespace engine
