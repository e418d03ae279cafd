// The fight camera's follow, clamp, zoom and shake.
#include "game/fighters/view/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/shell/core/TaskUtil.h"

namespace game {
namespace {
constexpr float kMinViewSize = 1.f;  // world units: a zoom never shrinks the view below this
constexpr double kZoomStepsPerSecond = 60;
}  // namespace

engine::Camera* CameraControl::Cam() const {
    if (auto* c = cam_.get()) return c;
    auto* c = GetComponent<engine::Camera>();
    if (!c) engine::Log::WarnOnce("CameraControl.NoCamera", "[CameraControl] no Camera on '" + name() + "'");
    cam_ = c;
    return c;
}

const CameraControl::Look& CameraControl::LookNow() const {
    Look& l = look_;
    l.cam = Cam();
    l.aspect = l.cam ? l.cam->aspect() : 0.f;
    l.hasTop = bool(tLimitTop);
    l.topY = l.hasTop ? tLimitTop->Position().y : 0.f;
    l.hasBot = bool(tLimitBot);
    l.botY = l.hasBot ? tLimitBot->Position().y : 0.f;
    lookTargets_.clear();
    for (auto& r : listTarget)
        if (r) lookTargets_.push_back(r->Position());
    l.targets = &lookTargets_;
    return l;
}

void CameraControl::SetSize(float size) { SetSize(size, LookNow()); }

void CameraControl::SetSize(float size, const Look& look) {
    // A zoom shows no less than frames the fighters and the floor, and never more than the base view for it.
    if (size < sizeOr) size = std::min(std::max(size, FramingSize(look)), sizeOr);
    if (look.cam) look.cam->orthographicSize = size;
}

bool CameraControl::FramingBox(const Look& look, Box& box, bool withFloor) const {
    bool any = false;
    for (engine::Vec2 p : *look.targets) {
        engine::Vec2 lo{p.x - frameSide, p.y - frameBelow}, hi{p.x + frameSide, p.y + frameAbove};
        if (!any) {
            box = {lo, hi};
            any = true;
        } else {
            box.min = {std::min(box.min.x, lo.x), std::min(box.min.y, lo.y)};
            box.max = {std::max(box.max.x, hi.x), std::max(box.max.y, hi.y)};
        }
    }
    if (!any) return false;
    if (withFloor && bFrameFloor && look.hasBot) box.min.y = std::min(box.min.y, look.botY + floorInView);
    // Nothing outside the arena needs showing (a reach through a wall, a body flung past a limit).
    box.min.x = std::max(box.min.x, -xWidthLimit);
    box.max.x = std::min(box.max.x, xWidthLimit);
    if (look.hasBot) box.min.y = std::max(box.min.y, look.botY);
    if (look.hasTop) box.max.y = std::min(box.max.y, look.topY);
    box.max = {std::max(box.max.x, box.min.x), std::max(box.max.y, box.min.y)};
    return true;
}

float CameraControl::FramingSize() const { return FramingSize(LookNow()); }

float CameraControl::FramingSize(const Look& look) const {
    Box box;
    if (!look.cam || !FramingBox(look, box, true)) return 0;
    float aspect = look.aspect > 0 ? look.aspect : 1.f;
    return std::max((box.max.y - box.min.y) * 0.5f, (box.max.x - box.min.x) * 0.5f / aspect);
}

CameraControl::Framing CameraControl::FramingNow(const Look& look) const {
    Framing f;
    f.ok = FramingBox(look, f.box, true) && FramingBox(look, f.bodies, false);
    return f;
}

engine::Vec2 CameraControl::Frame(engine::Vec2 p, const Framing& f, const Look& look) const {
    if (!f.ok) return p;
    const Box& box = f.box;
    const Box& bodies = f.bodies;
    // Clamps v so that lo..hi is in a view of half-size `half`; false when the view is too small for it.
    auto axis = [](float& v, float lo, float hi, float half) {
        float from = hi - half, to = lo + half;
        if (from > to) return false;
        v = engine::mathf::Clamp(v, from, to);
        return true;
    };
    // The fighters out of the HUD's strips where they fit beside them; the clamps below keep the floor and the
    // whole region in view first.
    if (look.cam && hudCanvasWidth > 0 && (hudLeft > 0 || hudTop > 0)) {
        const float aspect = look.aspect > 0 ? look.aspect : 1.f;
        const float left = 2 * width * hudLeft / hudCanvasWidth;
        const float top = 2 * height * hudTop * aspect / hudCanvasWidth;
        // The bodies' left edge at least `left` right of the view's left edge, their right edge still in view.
        if (left > 0 && bodies.max.x - bodies.min.x + left <= 2 * width)
            p.x = std::min(p.x, bodies.min.x + width - left);
        // Their top at least `top` below the view's top edge.
        if (top > 0 && bodies.max.y - bodies.min.y + top <= 2 * height) p.y = std::max(p.y, bodies.max.y - height + top);
    }
    // Where the view cannot hold the whole region on an axis the follow point keeps its say; a fighter high in
    // the air comes before the floor.
    axis(p.x, box.min.x, box.max.x, width);
    if (!axis(p.y, box.min.y, box.max.y, height)) axis(p.y, bodies.min.y, bodies.max.y, height);
    return p;
}

void CameraControl::Awake() {
    if (!Instance) Instance = this;
    // The fight that places a trap shows more of the arena.
    if (TaskUtil::GetInt("CountTrap", 0) >= 2) sizeOr += 4;
    sizeTemp = sizeOr;
    SetSize(sizeOr);
}

void CameraControl::Start() { UpdateSize(); }

void CameraControl::UpdateSize() { UpdateSize(LookNow()); }

void CameraControl::UpdateSize(const Look& look) {
    auto* c = look.cam;
    if (!c) return;
    height = c->orthographicSize;
    width = height * look.aspect;
    rangeX = xWidthLimit - width;
    if (look.hasTop) rangeYMax = look.topY - height;
    if (look.hasBot) rangeYMin = look.botY + height;
}

void CameraControl::AddTarget(engine::Transform* t) {
    if (!t) return;
    for (auto& r : listTarget)
        if (r.get() == t) return;
    listTarget.emplace_back(t);
}

void CameraControl::ClearTarget(engine::Transform* t) {
    if (bLasthit || !t) return;
    std::erase_if(listTarget, [t](const engine::Ref<engine::Transform>& r) { return r.get() == t; });
}

void CameraControl::RemoveAllTarget() { listTarget.clear(); }

void CameraControl::LastHitTarget(engine::Transform* t) {
    if (bLasthit) return;
    bLasthit = true;
    listTarget.clear();
    AddTarget(t);
}

void CameraControl::FocusPlayer(engine::Transform* t) {
    listTarget.clear();
    AddTarget(t);
    bSmoothness = true;
    sizeZoom = 10;
    // The focus zoom is the last word: it takes over from a zoom still running instead of being dropped.
    float from = sizeOr;
    if (bZooming) {
        zoom_.Stop();
        bZooming = false;
        from = sizeTemp;
    }
    StartZoom(false, from);
}

void CameraControl::ZoomIn(bool bOut) {
    if (bZooming) return;
    StartZoom(bOut, sizeOr);
}

void CameraControl::StartZoom(bool bOut, float fromSize) {
    bZooming = true;
    sizeZoomIn = std::max(sizeOr - sizeZoom, kMinViewSize);
    sizeTemp = fromSize;
    stepCarry_ = 0;
    zoom_ = StartCoroutine(_ZoomIn(bOut));
}

void CameraControl::ZoomOut() {
    if (!bZooming) return;
    zoom_.Stop();
    // From where the view is now, so it never jumps.
    zoom_ = StartCoroutine(_ZoomOut());
}

int CameraControl::ZoomSteps() {
    stepCarry_ += double(engine::Time::unscaledDeltaTime) * kZoomStepsPerSecond;
    int n = int(stepCarry_ + 1e-3);
    stepCarry_ -= n;
    return n;
}

engine::Routine CameraControl::_ZoomIn(bool bOut) {
    // The first step is taken at once, the following ones at 60 a second of real time.
    int steps = 1;
    for (;;) {
        for (int i = 0; i < steps && sizeTemp > sizeZoomIn; ++i) sizeTemp -= speedZoomIn;
        SetSize(sizeTemp);
        UpdateSize();
        if (!(sizeTemp > sizeZoomIn)) break;
        co_await engine::NextFrame{};
        steps = ZoomSteps();
    }
    co_await engine::WaitForSeconds{0.5f};
    if (!bOut) co_return;  // stays zoomed in (and bZooming set) for the rest of the fight
    sizeTemp = sizeZoomIn;
    stepCarry_ = 0;
    for (steps = 1; !GrowStep(steps); steps = ZoomSteps()) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    bZooming = false;
}

engine::Routine CameraControl::_ZoomOut() {
    stepCarry_ = 0;
    for (int steps = 1; !GrowStep(steps); steps = ZoomSteps()) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    bZooming = false;
}

bool CameraControl::GrowStep(int steps) {
    for (int i = 0; i < steps && sizeTemp < sizeOr; ++i) sizeTemp += speedZoomOut;
    if (sizeTemp >= sizeOr) sizeTemp = sizeOr;  // lands on the base size exactly
    SetSize(sizeTemp);
    UpdateSize();
    return sizeTemp >= sizeOr;
}

void CameraControl::ShakeCamera() {
    posOriginalShake = transform()->Position() - appliedOffset_;
    shake_.Stop();  // a new shake starts over; a running zoom goes on
    shake_ = StartCoroutine(_Shake());
}

engine::Routine CameraControl::_Shake() {
    float left = duration;  // every shake lasts `duration`
    while (left > 0) {
        left -= engine::Time::unscaledDeltaTime;
        shakeOffset_ = engine::Vec2{engine::Random::Range(-1.1f, 1.1f), engine::Random::Range(-1.1f, 1.1f)} * shakeamout;
        co_await engine::NextFrame{};
    }
    shakeOffset_ = {};
}

bool CameraControl::bCheckTarget(engine::Vec2 pos) const {
    auto* c = Cam();
    if (!c) return false;
    engine::Vec2 v = c->WorldToViewportPoint(pos);
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

void CameraControl::OnDisable() { shakeOffset_ = {}; }

void CameraControl::LateUpdate() {
    if (!shake_.IsRunning()) shakeOffset_ = {};
    engine::Vec2 base = transform()->Position() - appliedOffset_;
    if (!bLock) {
        // The camera, the targets and the markers stay where they are during the step: read once.
        const Look& look = LookNow();
        // The fighters move during a zoom: the framing of the view size follows them.
        if (bZooming) SetSize(sizeTemp, look);
        UpdateSize(look);
        std::erase_if(listTarget, [](const engine::Ref<engine::Transform>& r) { return !r; });
        const std::vector<engine::Vec2>& at = *look.targets;  // the same targets, in the same order
        if (!at.empty()) {
            engine::Vec2 p;
            if (bFollowPlayer) {
                p = at[0];
            } else if (at.size() == 2) {
                engine::Vec2 a = at[0], b = at[1];
                p = a + (b - a).Normalized() * rangePlayer;
            } else {
                for (engine::Vec2 q : at) p += q;
                p = p / float(at.size());
            }
            // Both framings of this frame see the same targets and view: the boxes are found once.
            const Framing framing = FramingNow(look);
            p = Frame(p, framing, look);
            // Where the view is wider (or taller) than the arena, it stays centred on the arena on that axis.
            p.x = rangeX >= 0 ? engine::mathf::Clamp(p.x, -rangeX, rangeX) : 0.f;
            if (look.hasTop && look.hasBot) {
                if (rangeYMin <= rangeYMax)
                    p.y = engine::mathf::Clamp(p.y, rangeYMin, rangeYMax);
                else
                    p.y = (look.topY + look.botY) * 0.5f;
            }
            target = p;
            // Easing may lag the target, but not so far that a fighter or the floor leaves the view.
            base = bSmoothness
                       ? Frame(engine::Vec2::MoveTowards(base, target, fSmoothness * engine::Time::deltaTime), framing, look)
                       : target;
        }
    }
    transform()->SetPosition(base + shakeOffset_);
    appliedOffset_ = shakeOffset_;
}

}  // namespace game
