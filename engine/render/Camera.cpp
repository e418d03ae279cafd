// Camera viewport maths (position and rotation from the transform, size from the render device) and Camera::main.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Turns a camera's transform, orthographicSize and rect into mappings between world, viewport
// (0..1) and screen pixels. WorldToViewport is the base and View extends it to pixels; the point
// conversions apply one of the two or its inverse, computed anew on each call. Enabled cameras are
// registered with the RenderSystem, and main() picks from its list. The counter numbers cameras
// from 1 in order of creation.
uint64_t gNextCamera = 0;
}

Camera::Camera() : creation_(++gNextCamera) {}

Camera* Camera::main() {
    World* w = World::Current();
    RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    auto cams = rs->Cameras();
    for (Camera* c : cams)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    // Without a tagged camera the first in the list serves.
    return cams.empty() ? nullptr : cams.front();
}

Rect Camera::pixelRect() const {
    Vec2 screen = Draw2D::ScreenSize();
    return {rect.x * screen.x, rect.y * screen.y, rect.w * screen.x, rect.h * screen.y};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty height gives 1 instead of a division by zero.
    return r.h > 0 ? r.w / r.h : 1.f;
}

Affine Camera::WorldToViewport() const {
    // World -> camera space (position and rotation of the camera; its scale does not zoom) -> 0..1.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    Affine view = Affine::TRS(transform()->Position(), transform()->Rotation(), {1, 1}).Inverse();
    // orthographicSize is half the visible height. With size 5 and aspect 2, the view is 20 by 10
    // units, and a point 10 units to the camera's right lands at 0.5 + 10/20 = 1.
    float sx = 1.f / (2.f * size * aspect()), sy = 1.f / (2.f * size);
    Affine toViewport{sx, 0, 0, sy, 0.5f, 0.5f};
    return toViewport * view;
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const { return WorldToViewport().Apply(world); }

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const { return WorldToViewport().Inverse().Apply(viewport); }

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return View().worldToScreen.Apply(world); }

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return View().worldToScreen.Inverse().Apply(screen); }

CameraView Camera::View() const {
    CameraView v;
    v.pixelRect = pixelRect();
    Affine toPixels{v.pixelRect.w, 0, 0, v.pixelRect.h, v.pixelRect.x, v.pixelRect.y};
    v.worldToScreen = toPixels * WorldToViewport();
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // A 1080 pixel high view of size 5 gives 108.
    v.pixelsPerUnit = v.pixelRect.h / (2.f * size);
    v.camera = this;
    return v;
}

void Camera::OnEnable() {
    if (auto* w = World::Current()) w->GetSystem<RenderSystem>().AddCamera(this);
}

void Camera::OnDisable() {
    if (auto* w = World::Current())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->RemoveCamera(this);
}

}  // namespace engine
