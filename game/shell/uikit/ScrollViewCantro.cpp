// Stepped vertical list.
#include "game/shell/uikit/ScrollViewCantro.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Sizes the list from its children, then lets a drag, the clamp in Update and the Snap coroutine
// share the content's anchored position. Start must run first, since max is 0 until then. With 4
// children and rangeY 100 there are 5 steps, a bar size of 0.2 and a max of 400. OnDrag stops a
// snap in progress, and EndDrag starts a new one.
void ScrollViewCantro::Start() {
    auto* c = container.get();
    engine::Transform* first = c ? c->transform()->GetChild(0) : nullptr;
    numberSteps = (first ? first->ChildCount() : 0) + 1;
    if (auto* bar = scrollBar.get()) bar->SetSize(1.f / float(numberSteps));
    min = 0;
    max = rangeY * float(numberSteps - 1);
}

void ScrollViewCantro::Update() {
    auto* c = container.get();
    if (!c) return;
    if (!bFocus) c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, min, std::max(min, max));
    // A list of one step cannot scroll: its bar stays at the start.
    if (auto* bar = scrollBar.get()) bar->SetValueWithoutNotify(max > 0 ? c->anchoredPosition.y / max : 0.f);
}

void ScrollViewCantro::OnDrag() {
    bDragging = true;
    snap_.Stop();
}

void ScrollViewCantro::EndDrag() {
    bDragging = false;
    auto* c = container.get();
    if (!c || !(rangeY > 0)) return;
    float y = c->anchoredPosition.y;
    if (y <= rangeY / 2) return;
    // Adding half a step before the floor rounds to the nearest step: with rangeY 100, 240 goes to
    // 200 and 260 to 300.
    newTarget = {0, rangeY * std::floor((y + rangeY / 2) / rangeY)};
    snap_.Stop();
    snap_ = StartCoroutine(Snap());
}

engine::Routine ScrollViewCantro::Snap() {
    for (;;) {
        auto* c = container.get();
        if (!c) co_return;
        engine::Vec2 pos = c->anchoredPosition, to = newTarget - pos;
        float step = fSpeedFocus * engine::Time::deltaTime, dist = to.Length();
        // Ending when the rest fits in one step prevents overshoot, and also catches a distance of
        // 0 before the division below.
        if (dist <= step || !(fSpeedFocus > 0)) {
            c->anchoredPosition = newTarget;
            co_return;
        }
        c->anchoredPosition = pos + to * (step / dist);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
