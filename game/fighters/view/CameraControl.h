// The fight camera: follows the fighters' bodies inside the arena, zooms in briefly on hits, shakes on heavy
// blows, and at the end of a won fight follows the finishing target and then the player.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
}

namespace game {

class CameraControl : public engine::Behaviour {
public:
    /// The fight's camera (the first one created while none is live).
    static inline engine::Ref<CameraControl> Instance;

    /// Ease toward the target instead of jumping to it.
    bool bSmoothness = true;
    /// Easing speed, world units per second of game time.
    float fSmoothness = 10;
    /// Followed points, no duplicates; destroyed ones are dropped.
    std::vector<engine::Ref<engine::Transform>> listTarget;
    /// Last computed camera target, world units (the camera's depth is fixed; there is no z here).
    engine::Vec2 target;
    /// Base half-height of the view, world units (+4 in a fight that places a trap).
    float sizeOr = 13;
    /// Half-width and half-height of the current view, world units.
    float width = 0, height = 0;
    /// Half-width of the arena measured from x = 0, world units.
    float xWidthLimit = 24;
    /// Largest allowed |x| of the camera (negative: the view is wider than the arena).
    float rangeX = 0;
    /// Allowed y range of the camera, world units.
    float rangeYMax = 0, rangeYMin = 0;
    /// A zoom runs; further zoom requests are ignored.
    bool bZooming = false;
    /// Follow the first target only.
    bool bFollowPlayer = false;
    /// The arena's top and bottom limit markers (without them y is not limited).
    engine::Ref<engine::Transform> tLimitTop, tLimitBot;
    /// With exactly two targets: the camera's distance from the first toward the second, world units.
    float rangePlayer = 3;
    /// The camera does not move or resize by itself.
    bool bLock = false;
    /// View size decrease per zoom step while zooming in (steps are frames at 60 a second), world units.
    float speedZoomIn = 0.01f;
    /// View size increase per zoom step while zooming back out, world units.
    float speedZoomOut = 0.1f;
    /// How much a zoom shrinks the view, world units.
    float sizeZoom = 3;
    /// View size at the end of the zoom-in, world units.
    float sizeZoomIn = 10;
    /// Current view size while zooming, world units.
    float sizeTemp = 13;
    /// Shake amplitude factor, world units.
    float shakeamout = 0.25f;
    /// Length of a shake, real seconds.
    float duration = 0.3f;
    /// Where the camera stood (without shake) when the last shake began.
    engine::Vec2 posOriginalShake;
    /// The finishing target is set; the list is no longer shrunk by ClearTarget.
    bool bLasthit = false;
    /// How far a fighter reaches around its followed point (the torso), world units: the view keeps that
    /// much around every target, so a zoom or a fighter in the air never cuts a body off.
    float frameSide = 0, frameBelow = 0, frameAbove = 0;
    /// The view keeps the floor in sight: its bottom edge stays at most `floorInView` world units above the
    /// bottom limit marker.
    bool bFrameFloor = false;
    float floorInView = 0.5f;
    /// The screen's left strip (the joystick) and top strip (the health bars and the level strip) that the HUD
    /// covers, in units of a canvas `hudCanvasWidth` wide: the view keeps the fighters out of them where the arena
    /// and the floor allow. 0: no strip.
    float hudLeft = 0, hudTop = 0;
    float hudCanvasWidth = 1920;

    /// Adds a followed transform unless already listed.
    void AddTarget(engine::Transform* t);
    /// Removes a followed transform (not once the finishing target is set).
    void ClearTarget(engine::Transform* t);
    void RemoveAllTarget();
    /// Once per fight: follow only the finishing target from now on.
    void LastHitTarget(engine::Transform* t);
    /// Follow only `t`, easing, and zoom in by 10 without coming back.
    void FocusPlayer(engine::Transform* t);
    /// A short zoom toward the followed point; with `bOut` it comes back out after a 0.5 s (game time) hold.
    void ZoomIn(bool bOut);
    /// Ends a running zoom by zooming back out from where it is.
    void ZoomOut();
    /// Shakes the view for `duration` real seconds.
    void ShakeCamera();
    /// True when the world point is strictly inside the view.
    bool bCheckTarget(engine::Vec2 pos) const;
    /// Recomputes `width`, `height` and the clamping ranges from the camera's current size and aspect.
    void UpdateSize();
    /// The smallest view half-height (world units) that shows every target with its reach, and the floor;
    /// 0 without targets. A zoom never shows less than this, and never more than `sizeOr` because of it.
    float FramingSize() const;
    /// Does nothing.
    void ShowTarget() {}

    void Awake() override;
    void Start() override;
    /// The follow: after all per-frame work.
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Box {
        engine::Vec2 min, max;
    };
    /// What the framing reads, read once per use: the camera and its aspect, where the live targets and the
    /// limit markers are (nothing of it changes while one follow step runs).
    struct Look {
        engine::Camera* cam = nullptr;
        float aspect = 0;  // the camera's own (0 without a camera)
        bool hasTop = false, hasBot = false;
        float topY = 0, botY = 0;
        std::vector<engine::Vec2>* targets = nullptr;  // the live targets' positions, in list order
    };
    /// Fills `look_` from the camera, the targets and the markers as they are now.
    const Look& LookNow() const;
    /// The region the view should hold: the targets with their reach (and down to the floor `withFloor`),
    /// inside the arena; false without targets.
    bool FramingBox(const Look& look, Box& box, bool withFloor) const;
    float FramingSize(const Look& look) const;
    /// The two framing boxes (the region with the floor, the bodies alone); `ok` false without targets.
    struct Framing {
        Box box, bodies;
        bool ok = false;
    };
    Framing FramingNow(const Look& look) const;
    /// Moves a camera centre so the framing box is in view, where the view is large enough for it.
    engine::Vec2 Frame(engine::Vec2 p, const Framing& f, const Look& look) const;
    /// The Camera on this object, looked up again only when the one found is gone.
    engine::Camera* Cam() const;
    void SetSize(float size);
    void SetSize(float size, const Look& look);
    void UpdateSize(const Look& look);
    void StartZoom(bool bOut, float fromSize);
    int ZoomSteps();
    bool GrowStep(int steps);
    engine::Routine _ZoomIn(bool bOut);
    engine::Routine _ZoomOut();
    engine::Routine _Shake();

    engine::RoutineHandle zoom_, shake_;
    double stepCarry_ = 0;
    // The shake is drawn on top of the follow, so following and shaking never undo each other.
    engine::Vec2 shakeOffset_, appliedOffset_;
    mutable engine::Ref<engine::Camera> cam_;
    mutable Look look_;
    mutable std::vector<engine::Vec2> lookTargets_;  // kept from frame to frame (only its contents are new)
};

}  // namespace game
