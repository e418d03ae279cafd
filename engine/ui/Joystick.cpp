// Stick deflection from the pointer, the dead zone, the keyboard and scripted axes, and side placement.
#include "engine/ui/Joystick.h"

#include <spdlog/spdlog.h>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Joystick::RadiusPixels() const {
    RectTransform* bg = background ? background.get() : RectTransform::Of(this);
    return bg->ScreenRect().w / 2 * handleRange;
}

Vec2 Joystick::Direction() const {
    if (auto scripted = Input::ScriptedAxes()) return *scripted;
    if (!isActiveAndEnabled()) return {};
    if (dragging_) return drag_.Length() < deadZone ? Vec2{} : drag_;
    Vec2 keys = Input::KeyboardAxes();
    if (keys.x == 0 && keys.y == 0) return {};
    if (!ReachableByTouch()) return {};
    if (!keysLogged_) {
        keysLogged_ = true;
        spdlog::info("joystick: steered by the keyboard");
    }
    return keys;
}

bool Joystick::ReachableByTouch() const {
    auto* events = EventSystem::Find();
    if (!events) return true;
    RectTransform* bg = background ? background.get() : RectTransform::Of(this);
    GameObject* top = events->TopmostHit(bg->ScreenCenter());
    if (!top) return true;  // nothing of ours takes touches there: the keys still steer
    for (Transform* t = top->transform(); t; t = t->Parent())
        if (t == transform()) return true;
    return false;
}

void Joystick::Follow(Vec2 screen) {
    RectTransform* bg = background ? background.get() : RectTransform::Of(this);
    float radius = RadiusPixels();
    if (radius <= 0) {
        drag_ = {};
        return;
    }
    Vec2 d = (screen - bg->ScreenCenter()) / radius;
    drag_ = d.Length() > 1 ? d.Normalized() : d;
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    dragging_ = true;
    Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (dragging_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
    dragging_ = false;
    drag_ = {};
}

void Joystick::OnDisable() {
    dragging_ = false;
    drag_ = {};
}

namespace {
/// The width of a rectangle, canvas units. Anchored at one point across, it is its own size, whatever its
/// parents are: no layout from the canvas down is needed (this runs every frame).
float WidthOf(const RectTransform* rt) {
    if (rt->anchorMin.x == rt->anchorMax.x) return 0.f + rt->sizeDelta.x;  // the anchor box adds +0, as a layout would
    return rt->rect().w;
}
}  // namespace

void Joystick::LateUpdate() {
    RectTransform* h = handle.get();
    RectTransform* bg = background ? background.get() : RectTransform::Of(this);
    if (!h) return;
    Vec2 d = dragging_ ? drag_ : Direction();
    if (d.Length() > 1) d = d.Normalized();
    float radius = WidthOf(bg) / 2 * handleRange;  // canvas units of the background
    h->anchorMin = h->anchorMax = {0.5f, 0.5f};
    h->anchoredPosition = d * radius;
}

void Joystick::SetSide(JoystickSide side) {
    if (side == side_) return;
    side_ = side;
    RectTransform* rt = RectTransform::Of(this);
    float minX = rt->anchorMin.x, maxX = rt->anchorMax.x;
    rt->anchorMin.x = 1 - maxX;
    rt->anchorMax.x = 1 - minX;
    rt->pivot.x = 1 - rt->pivot.x;
    rt->anchoredPosition.x = -rt->anchoredPosition.x;
}

}  // namespace engine
