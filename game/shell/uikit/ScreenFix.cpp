// Wide-screen fit.
#include "game/shell/uikit/ScreenFix.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace game {

bool ScreenFix::ScaleFor(float aspect, engine::Vec2& scale) {
    if (aspect >= 2.33f) {
        spdlog::info("21 : 9");
        scale = {0.9f, 0.85f};
    } else if (aspect >= 2.16f) {
        spdlog::info("I phone X");
        scale = {0.93f, 0.93f};
    } else if (aspect >= 2.0f) {
        spdlog::info("18:9");
        scale = {0.95f, 0.95f};
    } else {
        return false;
    }
    return true;
}

void ScreenFix::Awake() {
    // A screen of canvases alone (the menu) has no camera: the window's own shape is what the camera would see.
    float aspect = 0;
    if (auto* cam = engine::Camera::main()) {
        aspect = cam->aspect();
    } else {
        const engine::Vec2 screen = engine::Draw2D::ScreenSize();
        if (screen.x > 0 && screen.y > 0) aspect = screen.x / screen.y;
    }
    if (!(aspect > 0)) {
        spdlog::warn("ScreenFix: neither a camera nor a screen size, the panels keep their scale");
        return;
    }
    engine::Vec2 scale;
    if (!ScaleFor(aspect, scale)) return;
    if (auto* t = rectChar.get()) t->SetLocalScale(scale);
    if (auto* t = rectBottom.get()) t->SetLocalScale(scale);
}

}  // namespace game
