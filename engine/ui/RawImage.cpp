// Drawing a borrowed texture over a UI rectangle.
#include "engine/ui/RawImage.h"

#include "engine/render/Draw2D.h"

namespace engine {

void RawImage::DrawGraphic(const UIDrawContext& ctx) {
    Color c = DrawColor();
    if (!texture || c.a <= 0) return;
    const Rect& r = ctx.rect;
    auto at = [&](float u, float v) { return ctx.toScreen.Apply({r.x + u * r.w, r.y + v * r.h}); };
    Draw2D::TextureQuad(texture, {at(0, 0), at(1, 0), at(1, 1), at(0, 1)}, c);
}

}  // namespace engine
