// Test scene for rendering: a headless engine with an offscreen device and a main camera at 10 pixels per unit.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

/// True when every channel is within `tolerance` (0..255) of the expected colour (alpha is not compared).
inline ::testing::AssertionResult Near(const Rgba& got, int r, int g, int b, int tolerance = 6) {
    if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance && std::abs(got.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not rgb(" << r << "," << g << "," << b << ")";
}

class Scene {
public:
    static constexpr float kPixelsPerUnit = 10;

    explicit Scene(int width = 64, int height = 64, engine::WorldConfig cfg = {}) : harness(cfg), w(width), hgt(height) {
        engine::SortingLayers::Reset();
        device().OpenOffscreen(width, height);
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = float(height) / 2.f / kPixelsPerUnit;
        camera->backgroundColor = engine::Color::Black();
    }
    ~Scene() { engine::SortingLayers::Reset(); }

    engine::RenderDevice& device() { return harness.world().GetSystem<engine::RenderDevice>(); }

    /// A white 1x1 unit square (10x10 pixels) sprite at a world position.
    engine::SpriteRenderer* Square(const std::string& name, engine::Vec2 pos, engine::Color color, int order = 0,
                                   const std::string& layer = "Default") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("Shapes/Square");
        sr->color = color;
        sr->sortingOrder = order;
        sr->sortingLayerName = layer;
        return sr;
    }

    /// Draws one frame.
    void Frame() { harness.Step(); }

    /// Pixel at screen coordinates (pixels, origin bottom-left, y up).
    Rgba Screen(int x, int y) {
        uint8_t p[4] = {0, 0, 0, 0};
        device().ReadPixel(x, hgt - 1 - y, p);
        return {p[0], p[1], p[2], p[3]};
    }
    /// Pixel under a world point, as seen by the main camera.
    Rgba At(engine::Vec2 world) {
        engine::Vec2 s = camera->WorldToScreenPoint(world);
        return Screen(int(std::floor(s.x)), int(std::floor(s.y)));
    }
    /// Number of pixels in a screen row whose channel `ch` (0 r, 1 g, 2 b) is above `threshold`.
    int CountInRow(int y, int ch, int threshold = 128) {
        int n = 0;
        for (int x = 0; x < w; ++x) {
            Rgba c = Screen(x, y);
            int v = ch == 0 ? c.r : ch == 1 ? c.g : c.b;
            if (v > threshold) ++n;
        }
        return n;
    }
    int CountInColumn(int x, int ch, int threshold = 128) {
        int n = 0;
        for (int y = 0; y < hgt; ++y) {
            Rgba c = Screen(x, y);
            int v = ch == 0 ? c.r : ch == 1 ? c.g : c.b;
            if (v > threshold) ++n;
        }
        return n;
    }

    testkit::Harness harness;
    int w, hgt;
    engine::Camera* camera = nullptr;
};

}  // namespace rendertest
