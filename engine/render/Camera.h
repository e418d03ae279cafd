// Orthographic camera: what part of the world is seen, where on the screen, and the conversions between them.
// Screen points are drawable pixels (the RenderDevice's size) with the origin at the bottom-left and y up;
// viewport points are 0..1 across the camera's view. The camera's position and rotation (degrees) come from its
// transform; its scale does not zoom.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Camera;

/// What a renderer needs to draw for one camera.
struct CameraView {
    /// World units to screen pixels (y up).
    Affine worldToScreen;
    /// Screen pixels per world unit.
    float pixelsPerUnit = 1;
    /// The camera's part of the screen, pixels (y up).
    Rect pixelRect;
    const Camera* camera = nullptr;
};

class Camera : public Behaviour {
public:
    /// Half the height of the view, world units.
    float orthographicSize = 5;
    /// Part of the screen drawn into, normalised (0, 0 bottom-left; 1, 1 top-right).
    Rect rect{0, 0, 1, 1};
    /// The camera's part of the frame is cleared to this colour before it draws.
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();

    /// The viewport in screen pixels (y up), from the render device's current size.
    Rect pixelRect() const;
    /// Width over height of the viewport.
    float aspect() const;

    /// World position -> screen pixels (y up from the bottom).
    Vec2 WorldToScreenPoint(Vec2 world) const;
    /// Screen pixels (y up from the bottom) -> world position.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    /// World position -> viewport point (0..1 across the camera's view).
    Vec2 WorldToViewportPoint(Vec2 world) const;
    /// Viewport point (0..1 across the camera's view) -> world position.
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;

    /// The world-to-screen mapping this frame.
    CameraView View() const;
    /// Tiebreak for cameras: creation order.
    uint64_t CreationIndex() const { return creation_; }

    Camera();
    void OnEnable() override;
    void OnDisable() override;

private:
    Affine WorldToViewport() const;
    uint64_t creation_;
};

}  // namespace engine
