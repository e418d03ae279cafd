// Test scene for the UI: a headless engine with an offscreen screen of a chosen size and one root canvas.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/UIBuilder.h"
#include "support/Harness.h"

namespace uitest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Scene {
public:
    explicit Scene(int width = 1280, int height = 720) : w(width), hgt(height) {
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(width, height);
        h.world().GetSystem<engine::RenderDevice>().clearColor = engine::Color::Black();
        canvas = engine::UIBuilder::CreateCanvas("Canvas");
    }

    engine::Transform* root() { return canvas->transform(); }
    void Frame(int n = 1) { h.Step(n); }
    /// Clicks the centre of an object and runs the frame that handles it.
    void Click(const engine::Component* c) {
        ASSERT_TRUE(engine::ScriptedUI::Click(c));
        Frame();
    }
    /// Pixel at screen coordinates (pixels, origin bottom-left, y up).
    Rgb Screen(int x, int y) {
        uint8_t p[4] = {0, 0, 0, 0};
        h.world().GetSystem<engine::RenderDevice>().ReadPixel(x, hgt - 1 - y, p);
        return {p[0], p[1], p[2]};
    }

    testkit::Harness h;
    int w, hgt;
    engine::Canvas* canvas = nullptr;
};

/// A rectangle's edges rounded for comparing layouts (screen pixels or canvas units).
inline std::string Edges(const engine::Rect& r) {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h);
}

}  // namespace uitest
