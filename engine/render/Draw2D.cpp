// Screen-space drawing through SDL_RenderGeometry, with the y-up to y-down flip and the clip stack.
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"

namespace engine {
namespace {
struct ClipState {
    std::vector<SDL_Rect> stack;  // device pixels, y down
    SDL_Renderer* renderer = nullptr;
};
ClipState gClip;
std::vector<CapturedDraw>* gCapture = nullptr;

void Keep(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
    CapturedDraw d;
    d.texture = tex;
    d.vertices.assign(v, v + count);
    d.indices.assign(indices, indices + indexCount);
    d.clipped = !gClip.stack.empty();
    if (d.clipped) d.clip = gClip.stack.back();
    gCapture->push_back(std::move(d));
}

SDL_Color ToSdl(Color c) {
    auto u = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

bool White(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

BakedImages& Baked() { return World::Current()->GetSystem<RenderSystem>().Baked(); }

/// Copies the `src` part of `tex` onto `dst` (device pixels) tinted by `c`. On the software renderer a tinted or
/// resized copy goes through a baked image, put on the same whole pixels SDL would put the copy on.
void CopyTinted(RenderDevice& dev, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect* dstF, const SDL_Rect* dstI,
                SDL_Color c) {
    SDL_Renderer* r = dev.Renderer();
    if (dev.IsSoftware()) {
        SDL_Rect at = dstI ? *dstI : SDL_Rect{int(dstF->x), int(dstF->y), int(dstF->w), int(dstF->h)};
        if (!(White(c) && at.w == src.w && at.h == src.h))
            if (SDL_Texture* baked = Baked().Image(dev, tex, src, at.w, at.h, c)) {
                SDL_RenderCopy(r, baked, nullptr, &at);
                return;
            }
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (dstI)
        SDL_RenderCopy(r, tex, &src, dstI);
    else
        SDL_RenderCopyF(r, tex, &src, dstF);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

/// A solid rectangle (device pixels); translucent ones on the software renderer through a baked image.
void FillRect(RenderDevice& dev, const SDL_FRect& rect, SDL_Color c) {
    SDL_Renderer* r = dev.Renderer();
    if (c.a < 255 && dev.IsSoftware()) {
        // The whole pixels SDL's software renderer fills for this rectangle.
        SDL_Rect at{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
        if (SDL_Texture* baked = Baked().Solid(dev, at.w, at.h, c)) {
            SDL_RenderCopy(r, baked, nullptr, &at);
            return;
        }
    }
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

/// True when six indices from `idx` make the quad b, b+1, b+2, b+3 (BL, BR, TR, TL, y down) of one colour, upright
/// with sides along the screen axes and showing the whole image the right way up.
bool UprightWholeQuad(const std::vector<SDL_Vertex>& v, const int* idx) {
    int b = idx[0];
    if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b || idx[4] != b + 2 || idx[5] != b + 3 || size_t(b) + 4 > v.size())
        return false;
    const SDL_Vertex* q = &v[size_t(b)];
    if (!(q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y && q[0].position.x == q[3].position.x &&
          q[1].position.x == q[2].position.x && q[1].position.x > q[0].position.x && q[0].position.y > q[3].position.y))
        return false;
    static const SDL_FPoint kWhole[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        if (q[k].tex_coord.x != kWhole[k].x || q[k].tex_coord.y != kWhole[k].y) return false;
        const SDL_Color& c = q[k].color;
        if (c.r != q[0].color.r || c.g != q[0].color.g || c.b != q[0].color.b || c.a != q[0].color.a) return false;
    }
    return true;
}

bool ClippedAway() { return !gClip.stack.empty() && (gClip.stack.back().w <= 0 || gClip.stack.back().h <= 0); }

/// True when the corners make a rectangle with sides along the screen axes, in image order BL, BR, TR, TL.
bool AxisAligned(const std::array<Vec2, 4>& c) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[1].x > c[0].x && c[3].y > c[0].y;
}

void QuadWith(RenderDevice& dev, SDL_Texture* tex, const std::array<Vec2, 4>& corners, Color color, Rect uv) {
    if (color.a <= 0 || ClippedAway()) return;
    float h = float(dev.Height());
    // Image corners BL, BR, TR, TL; texture rows run top to bottom, so v flips.
    const Vec2 tc[4] = {{uv.x, 1 - uv.y}, {uv.x + uv.w, 1 - uv.y}, {uv.x + uv.w, 1 - (uv.y + uv.h)}, {uv.x, 1 - (uv.y + uv.h)}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    auto vertices = [&] {
        SDL_Color col = ToSdl(color);
        std::array<SDL_Vertex, 4> v;
        for (int i = 0; i < 4; ++i) v[size_t(i)] = {{corners[size_t(i)].x, h - corners[size_t(i)].y}, col, {tc[i].x, tc[i].y}};
        return v;
    };
    if (gCapture) Keep(tex, vertices().data(), 4, kIndices, 6);
    if (!tex && AxisAligned(corners)) {
        // Solid rectangles (backgrounds, UI panels) take the renderer's fill, far cheaper than triangles in software.
        SDL_FRect rect{corners[0].x, h - corners[2].y, corners[1].x - corners[0].x, corners[2].y - corners[0].y};
        FillRect(dev, rect, ToSdl(color));
        return;
    }
    if (tex && uv == Rect{0, 0, 1, 1} && AxisAligned(corners)) {
        // Scaled evenly to within a pixel of the image's own height: draw it 1:1 on whole pixels. Sharper (text
        // above all), and the software renderer then blits instead of resampling.
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float w = corners[1].x - corners[0].x, qh = corners[2].y - corners[0].y;
        float sx = tw > 0 ? w / float(tw) : 0.f, sy = th > 0 ? qh / float(th) : 0.f;
        if (std::fabs(qh - float(th)) <= 1.f && std::fabs(sx - sy) <= 0.01f) {
            SDL_Rect dst{int(std::lround(corners[0].x + (w - float(tw)) * 0.5f)),
                         int(std::lround(h - corners[2].y + (qh - float(th)) * 0.5f)), tw, th};
            CopyTinted(dev, tex, SDL_Rect{0, 0, tw, th}, nullptr, &dst, ToSdl(color));
            return;
        }
    }
    if (tex && AxisAligned(corners) && corners[1].x > corners[0].x && corners[2].y > corners[0].y && uv.w > 0 && uv.h > 0) {
        // Upright images are copied as rectangles: the software renderer's triangle path can read past the
        // texture for some sizes and positions (seen with 1000 x 660 popup frames at 1280 x 720).
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{int(std::lround(uv.x * float(tw))), int(std::lround((1 - uv.y - uv.h) * float(th))),
                     int(std::lround(uv.w * float(tw))), int(std::lround(uv.h * float(th)))};
        src.x = std::clamp(src.x, 0, tw);
        src.y = std::clamp(src.y, 0, th);
        src.w = std::clamp(src.w, 0, tw - src.x);
        src.h = std::clamp(src.h, 0, th - src.y);
        SDL_FRect dst{corners[0].x, h - corners[2].y, corners[1].x - corners[0].x, corners[2].y - corners[0].y};
        if (src.w > 0 && src.h > 0) CopyTinted(dev, tex, src, &dst, nullptr, ToSdl(color));
        return;
    }
    auto v = vertices();
    SDL_RenderGeometry(dev.Renderer(), tex, v.data(), 4, kIndices, 6);
}
}  // namespace

RenderDevice* Draw2D::Device() {
    World* w = World::Current();
    RenderDevice* d = w ? w->FindSystem<RenderDevice>() : nullptr;
    return d && d->IsOpen() ? d : nullptr;
}

Vec2 Draw2D::ScreenSize() {
    if (RenderDevice* d = Device()) return {float(d->Width()), float(d->Height())};
    return {1280, 720};
}

void Draw2D::Quad(const Sprite* sprite, const std::array<Vec2, 4>& corners, Color color, float greyscale, Rect uv) {
    RenderDevice* dev = Device();
    if (!dev) return;
    greyscale = std::clamp(greyscale, 0.f, 1.f);
    if (sprite && sprite->SolidColor()) {
        // A one-colour image looks the same as its colour times the tint: no texture to sample.
        const Color& s = *sprite->SolidColor();
        color = Color{color.r * s.r, color.g * s.g, color.b * s.b, color.a * s.a};
        sprite = nullptr;
    }
    if (!sprite) {
        float l = Luminance(color);
        Color c{color.r + (l - color.r) * greyscale, color.g + (l - color.g) * greyscale, color.b + (l - color.b) * greyscale,
                color.a};
        QuadWith(*dev, nullptr, corners, c, uv);
        return;
    }
    if (greyscale < 1) {
        SDL_Texture* tex = sprite->TextureFor(*dev);
        if (!tex) return;
        QuadWith(*dev, tex, corners, color, uv);
    }
    if (greyscale > 0) {
        // No shaders: the grey copy of the image, tinted by the tint's own grey, blended over the colour one.
        SDL_Texture* grey = sprite->GreyTextureFor(*dev);
        if (!grey) return;
        float l = Luminance(color);
        QuadWith(*dev, grey, corners, Color{l, l, l, color.a * greyscale}, uv);
    }
}

void Draw2D::TextureQuad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, Color color, Rect uv) {
    if (RenderDevice* dev = Device()) QuadWith(*dev, texture, corners, color, uv);
}

void Draw2D::Mesh(const Sprite* sprite, const std::vector<Vertex2D>& vertices, const std::vector<int>& indices) {
    RenderDevice* dev = Device();
    if (!dev || vertices.empty() || indices.size() < 3 || ClippedAway()) return;
    SDL_Texture* tex = sprite ? sprite->TextureFor(*dev) : nullptr;
    if (sprite && !tex) return;
    static std::vector<SDL_Vertex> buffer;
    buffer.resize(vertices.size());
    float h = float(dev->Height());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        buffer[i] = {{v.position.x, h - v.position.y}, ToSdl(v.color), {v.uv.x, 1 - v.uv.y}};
    }
    for (int i : indices)
        if (i < 0 || size_t(i) >= vertices.size()) return;  // a bad index would read past the buffer
    int count = int(indices.size() / 3 * 3);
    if (gCapture) Keep(tex, buffer.data(), int(buffer.size()), indices.data(), count);
    if (!tex || !dev->IsSoftware()) {
        SDL_RenderGeometry(dev->Renderer(), tex, buffer.data(), int(buffer.size()), indices.data(), count);
        return;
    }
    // The software renderer copies an upright whole-image quad as a rectangle anyway; copied here, it can take
    // a baked image (particles: many quads of one size and colour). Runs of other triangles go as they are.
    int run = 0;  // first index not drawn yet
    auto flush = [&](int end) {
        if (end > run) SDL_RenderGeometry(dev->Renderer(), tex, buffer.data(), int(buffer.size()), indices.data() + run, end - run);
    };
    for (int i = 0; i + 6 <= count; i += 6) {
        if (!UprightWholeQuad(buffer, indices.data() + i)) continue;
        const SDL_Vertex* v = &buffer[size_t(indices[size_t(i)])];  // BL, BR, TR, TL (y down)
        // The pixels SDL's triangles cover: its corners are cut to whole pixels first.
        int x0 = int(v[3].position.x), y0 = int(v[3].position.y);
        SDL_Rect at{x0, y0, int(v[1].position.x) - x0, int(v[1].position.y) - y0};
        SDL_Texture* baked = Baked().Triangles(*dev, tex, at.w, at.h, v[0].color);
        if (!baked) continue;
        flush(i);
        run = i + 6;
        SDL_RenderCopy(dev->Renderer(), baked, nullptr, &at);
    }
    flush(count);
}

Vec2 Draw2D::Text(const std::string& text, float lineHeight, Vec2 position, Vec2 pivot, Color color, TextAlignment alignment) {
    RenderDevice* dev = Device();
    if (!dev || text.empty() || !(lineHeight > 0)) return MeasureText(text, lineHeight);
    int pt = Font::PointSizeFor(lineHeight);
    const TextImage* img = World::Current()->GetSystem<RenderSystem>().Texts().Get(*dev, text, pt, alignment);
    if (!img) return {};
    float s = lineHeight / float(img->lineSkip);
    Vec2 size{img->width * s, img->height * s};
    Vec2 bl = position - Vec2{pivot.x * size.x, pivot.y * size.y};
    QuadWith(*dev, img->texture.get(), {bl, bl + Vec2{size.x, 0}, bl + size, bl + Vec2{0, size.y}}, color, {0, 0, 1, 1});
    return size;
}

Vec2 Draw2D::MeasureText(const std::string& text, float lineHeight) {
    if (text.empty() || !(lineHeight > 0)) return {};
    int pt = Font::PointSizeFor(lineHeight);
    TTF_Font* f = Font::Get(pt);
    if (!f) return {};
    return TextCache::Measure(text, pt) * (lineHeight / float(std::max(1, TTF_FontLineSkip(f))));
}

void Draw2D::PushClipRect(Rect r) {
    RenderDevice* dev = Device();
    if (!dev) return;
    if (gClip.renderer != dev->Renderer()) {
        gClip.stack.clear();
        gClip.renderer = dev->Renderer();
    }
    int x0 = int(std::floor(r.x)), x1 = int(std::ceil(r.x + r.w));
    int y0 = int(std::floor(float(dev->Height()) - (r.y + r.h))), y1 = int(std::ceil(float(dev->Height()) - r.y));
    SDL_Rect outer = gClip.stack.empty() ? SDL_Rect{0, 0, dev->Width(), dev->Height()} : gClip.stack.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    gClip.stack.push_back(clip);
    if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(dev->Renderer(), &clip);
}

void Draw2D::PopClipRect() {
    RenderDevice* dev = Device();
    if (!dev || gClip.renderer != dev->Renderer() || gClip.stack.empty()) return;
    gClip.stack.pop_back();
    if (gClip.stack.empty())
        SDL_RenderSetClipRect(dev->Renderer(), nullptr);
    else if (gClip.stack.back().w > 0 && gClip.stack.back().h > 0)
        SDL_RenderSetClipRect(dev->Renderer(), &gClip.stack.back());
}

void Draw2D::Capture(std::vector<CapturedDraw>* into) { gCapture = into; }

void Draw2D::ResetClip() {
    gClip.stack.clear();
    if (RenderDevice* dev = Device()) {
        gClip.renderer = dev->Renderer();
        SDL_RenderSetClipRect(dev->Renderer(), nullptr);
    }
}

}  // namespace engine
