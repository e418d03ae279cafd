// Low-level drawing in screen pixels (origin at the bottom-left, y up) on the open RenderDevice:
// textured quads with any affine shape, triangle meshes, text and clip rectangles. Renderers and the UI use it.
#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"

namespace engine {

class Sprite;
class RenderDevice;

/// A corner of a triangle: screen pixels (y up), tint, texture coordinates (0..1, v up).
struct Vertex2D {
    Vec2 position;
    Color color;
    Vec2 uv;
};

/// One drawing as it reached the device: device pixels (y down), the texture (null: solid), the clip in force.
/// Kept by Draw2D::Capture for the render benchmark, which draws the same picture with plain SDL calls.
struct CapturedDraw {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool clipped = false;
    SDL_Rect clip{};
};

class Draw2D {
public:
    /// The open render device of the live World, or null (then every draw does nothing).
    static RenderDevice* Device();
    /// Size of the screen in pixels (1280x720 when no device is open).
    static Vec2 ScreenSize();

    /// Draws the sprite's image (its `uv` part: 0..1, v up) onto the quad with `corners` in screen pixels, given for
    /// the image's bottom-left, bottom-right, top-right and top-left; tinted by `color`. `greyscale` 0..1 fades it to
    /// grey. A null sprite draws a solid quad of `color`.
    static void Quad(const Sprite* sprite, const std::array<Vec2, 4>& corners, Color color, float greyscale = 0,
                     Rect uv = {0, 0, 1, 1});
    /// The same with any texture of the device (text, video frames); no greyscale.
    static void TextureQuad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, Color color, Rect uv = {0, 0, 1, 1});
    /// Draws triangles (three indices into `vertices` each) textured with the sprite, or solid when it is null.
    static void Mesh(const Sprite* sprite, const std::vector<Vertex2D>& vertices, const std::vector<int>& indices);

    /// Draws text (lines split at '\n') with a line height of `lineHeight` pixels; `pivot` (0..1, y up) is the point
    /// of the text block put at `position` (screen pixels). Returns the block's size in pixels.
    static Vec2 Text(const std::string& text, float lineHeight, Vec2 position, Vec2 pivot, Color color,
                     TextAlignment alignment = TextAlignment::Left);
    /// Size in pixels that Text would give, without drawing.
    static Vec2 MeasureText(const std::string& text, float lineHeight);

    /// Limits drawing to `screenRect` (pixels, y up) within the current clip, until the matching PopClipRect.
    static void PushClipRect(Rect screenRect);
    static void PopClipRect();
    /// Drops every clip rectangle (done at the start of each frame).
    static void ResetClip();

    /// While `into` is set, every drawing is also appended to it (quads as four corners BL, BR, TR, TL).
    static void Capture(std::vector<CapturedDraw>* into);
};

}  // namespace engine
