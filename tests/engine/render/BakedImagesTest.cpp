// Baked images on the software renderer: from the second frame a tinted or resized image is copied from a texture
// made once, and the picture stays the one drawn directly; changed tints, replaced and streaming textures are
// never shown from a stale copy; images no longer drawn are let go.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
constexpr int kSize = 64;

/// Draws what `draw` says each frame, after the world.
struct Painter : RenderOverlay {
    std::function<void()> draw;
    void DrawOverlay() override {
        if (draw) draw();
    }
};

/// A 16x16 image with a colour ramp and a soft alpha edge, so sampling and blending both show.
SDL_Surface* Ramp(uint8_t blue) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(y * 16);
            p[2] = blue;
            p[3] = uint8_t(std::min(255, 60 + (x + y) * 8));
        }
    return s;
}

std::vector<uint8_t> Pixels(RenderDevice& dev) {
    std::vector<uint8_t> px(size_t(kSize) * kSize * 4);
    SDL_RenderReadPixels(dev.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kSize * 4);
    return px;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

struct BakedScene : rendertest::Scene {
    Painter painter;
    BakedScene() : rendertest::Scene(kSize, kSize) {
        camera->backgroundColor = Color{0.2f, 0.4f, 0.6f, 1};
        painter.AddOverlay();
    }
    ~BakedScene() { painter.RemoveOverlay(); }
    BakedImages& baked() { return harness.world().GetSystem<RenderSystem>().Baked(); }
};
}  // namespace

TEST(BakedImages, SamePictureAsDrawnDirectlyAndMadeOnce) {
    BakedScene t;
    auto sprite = Sprite::FromSurface(Ramp(90), "ramp", 10);
    // Resized and tinted, resized only, tinted at its own size, a whole-image particle quad drawn three times,
    // and a translucent solid rectangle over them.
    t.painter.draw = [&] {
        Draw2D::Quad(sprite.get(), {Vec2{3, 5}, Vec2{40.5f, 5}, Vec2{40.5f, 42.5f}, Vec2{3, 42.5f}}, Color{0.9f, 0.6f, 0.3f, 0.7f});
        Draw2D::Quad(sprite.get(), {Vec2{30, 30}, Vec2{61, 30}, Vec2{61, 61}, Vec2{30, 61}}, Color::White());
        Draw2D::Quad(sprite.get(), {Vec2{44, 2}, Vec2{60, 2}, Vec2{60, 18}, Vec2{44, 18}}, Color{1, 1, 1, 0.5f});
        for (int i = 0; i < 3; ++i)
            Draw2D::Mesh(sprite.get(), {{{10.2f, 40.6f}, Color{1, 0.8f, 0.8f, 0.6f}, {0, 0}},
                                        {{34.7f, 40.6f}, Color{1, 0.8f, 0.8f, 0.6f}, {1, 0}},
                                        {{34.7f, 62.1f}, Color{1, 0.8f, 0.8f, 0.6f}, {1, 1}},
                                        {{10.2f, 62.1f}, Color{1, 0.8f, 0.8f, 0.6f}, {0, 1}}},
                         {0, 1, 2, 0, 2, 3});
        Draw2D::Quad(nullptr, {Vec2{8, 20}, Vec2{50.5f, 20}, Vec2{50.5f, 33.3f}, Vec2{8, 33.3f}}, Color{0.1f, 0.9f, 0.2f, 0.45f});
    };
    t.baked().enabled = false;
    t.Frame();
    auto direct = Pixels(t.device());
    EXPECT_EQ(t.baked().Made(), 0);
    t.baked().enabled = true;
    for (int frame = 0; frame < 4; ++frame) {
        t.Frame();
        // Within a few levels per channel: SDL's plain blend rounds a little differently from its tinting one.
        EXPECT_LE(LargestDifference(Pixels(t.device()), direct), 4) << "frame " << frame;
    }
    // The tinted or resized ones (five: the plain-sized white one needs none), each made once.
    EXPECT_EQ(t.baked().Made(), 5);
    EXPECT_EQ(t.baked().Size(), 5u);
}

TEST(BakedImages, NeverShowsAStaleCopy) {
    BakedScene t;
    SDL_Renderer* r = t.device().Renderer();
    auto square = [](Vec2 at) { return std::array<Vec2, 4>{at, at + Vec2{30, 0}, at + Vec2{30, 30}, at + Vec2{0, 30}}; };
    SDL_Surface* ramp = Ramp(0);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, ramp);
    SDL_FreeSurface(ramp);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Color tint{1, 1, 1, 0.8f};
    t.painter.draw = [&] { Draw2D::TextureQuad(tex, square({4, 4}), tint); };
    auto blueAt = [&] { return t.Screen(20, 20).b; };
    t.Frame();
    t.Frame();
    int made = t.baked().Made();
    ASSERT_GE(made, 1);
    int noBlue = blueAt();

    // Another tint: another image.
    tint = Color{1, 1, 1, 0.3f};
    t.Frame();
    t.Frame();
    EXPECT_GT(blueAt(), noBlue + 20) << "the lighter tint shows more of the blue background";
    EXPECT_EQ(t.baked().Made(), made + 1);

    // The texture freed and a new one of the same size made (often at the same address): its own picture.
    SDL_DestroyTexture(tex);
    ramp = Ramp(255);
    tex = SDL_CreateTextureFromSurface(r, ramp);
    SDL_FreeSurface(ramp);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    tint = Color{1, 1, 1, 0.8f};
    t.Frame();
    t.Frame();
    EXPECT_GT(blueAt(), noBlue + 100);
    SDL_DestroyTexture(tex);

    // A streaming texture (video frames) changes under the same texture: always drawn directly.
    SDL_Surface* frame = Ramp(0);
    tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 16, 16);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(tex, nullptr, frame->pixels, frame->pitch);
    made = t.baked().Made();
    t.Frame();
    t.Frame();
    int before = blueAt();
    SDL_FreeSurface(frame);
    frame = Ramp(255);
    SDL_UpdateTexture(tex, nullptr, frame->pixels, frame->pitch);
    t.Frame();
    EXPECT_GT(blueAt(), before + 100);
    EXPECT_EQ(t.baked().Made(), made);
    SDL_FreeSurface(frame);
    t.painter.draw = nullptr;
    SDL_DestroyTexture(tex);
}

TEST(BakedImages, DrawnOnceIsDrawnDirectlyAndUnusedImagesGo) {
    BakedScene t;
    auto sprite = Sprite::FromSurface(Ramp(90), "ramp", 10);
    float x = 2, alpha = 0.9f;
    // A particle fading as it moves is a new image every frame: never baked. One that keeps its look is, wherever
    // it goes (the copy does not depend on the position).
    t.painter.draw = [&] {
        Draw2D::Quad(sprite.get(), {Vec2{x, 2}, Vec2{x + 20, 2}, Vec2{x + 20, 22}, Vec2{x, 22}}, Color{1, 0.5f, 0.5f, alpha});
    };
    for (int frame = 0; frame < 5; ++frame, x += 1, alpha -= 0.1f) t.Frame();
    EXPECT_EQ(t.baked().Made(), 0);
    for (int frame = 0; frame < 3; ++frame, x += 1) t.Frame();
    EXPECT_EQ(t.baked().Made(), 1);
    // Once it stops being drawn, it is let go after a few frames.
    t.painter.draw = nullptr;
    for (int frame = 0; frame < 4; ++frame) t.Frame();
    EXPECT_EQ(t.baked().Size(), 0u);
}
