// World text: picks the point size from the on-screen line height so the glyphs stay sharp at any zoom.
#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void WorldText::Draw(const CameraView& view) {
    if (text.empty() || color.a <= 0 || !(size > 0)) return;
    RenderDevice* dev = Draw2D::Device();
    if (!dev) return;
    float screenLine = size * view.pixelsPerUnit * std::fabs(transform()->LossyScale().y);
    if (screenLine < 1.f) return;  // too small to read
    int pt = Font::PointSizeFor(screenLine);
    const TextImage* img = World::Current()->GetSystem<RenderSystem>().Texts().Get(*dev, text, pt, alignment);
    if (!img) return;
    float unitsPerPixel = size / float(img->lineSkip);
    float w = img->width * unitsPerPixel, h = img->height * unitsPerPixel;
    Vec2 pivot = AnchorPivot(anchor);
    float x0 = -pivot.x * w, y0 = -pivot.y * h;
    Affine m = view.worldToScreen * transform()->LocalToWorld();
    Draw2D::TextureQuad(img->texture.get(),
                        {m.Apply({x0, y0}), m.Apply({x0 + w, y0}), m.Apply({x0 + w, y0 + h}), m.Apply({x0, y0 + h})}, color);
}

}  // namespace engine
