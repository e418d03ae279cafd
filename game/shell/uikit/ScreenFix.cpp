// Wide-screen fit.
#include "game/shell/uikit/ScreenFix.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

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
    auto* cam = engine::Camera::main();
    if (!cam) {
        spdlog::warn("ScreenFix: no camera, the panels keep their scale");
        return;
    }
    engine::Vec2 scale;
    if (!ScaleFor(cam->aspect(), scale)) return;
    if (auto* t = rectChar.get()) t->SetLocalScale(scale);
    if (auto* t = rectBottom.get()) t->SetLocalScale(scale);
}

}  // namespace game
