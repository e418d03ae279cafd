// Arrows following the stick.
#include "game/fighters/control/SyncJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fighters/control/PlayerControl.h"

namespace game {

// Late in the frame, so that the arrows show the axes the frame's steering (the bot's too) ended with, as the
// stick's handle does.
void SyncJoystick::LateUpdate() {
    engine::Vec2 axes = PlayerControl::Axes();
    bool pushed = axes.x != 0 || axes.y != 0;
    if (pushed) {
        if (!bActive) {
            bActive = true;
            for (auto& t : tRects)
                if (t) t->gameObject()->SetActive(true);
        }
        // The turn hangs on the axes alone: the same axes as last time leave arrows that kept their turn as they are.
        if (!turned_ || axes.x != turnedAxes_.x || axes.y != turnedAxes_.y) {
            turned_ = true;
            turnedAxes_ = axes;
            turn_ = std::atan2(axes.y, axes.x) * engine::kRad2Deg - 90;
        }
        for (auto& t : tRects)
            if (engine::Transform* r = t.get(); r && r->LocalRotation() != turn_) r->SetLocalRotation(turn_);
    } else if (bActive) {
        bActive = false;
        for (auto& t : tRects)
            if (t) t->gameObject()->SetActive(false);
    }
}

SyncJoystick* SyncJoystick::Build(engine::Joystick* stick) {
    if (!stick || !stick->background) return nullptr;
    auto* ring = stick->background.get();
    auto* sync = stick->gameObject()->AddComponent<SyncJoystick>();
    // Each arrow turns about the ring's centre; its head points up, out of the ring, at rest. A bigger head just
    // beyond the reach of the pushed handle and a smaller one beyond it read as one double arrow, inside the
    // stick's touch area.
    const float radius = ring->sizeDelta.x / 2;
    struct Head {
        float gap;
        engine::Vec2 size;
        float alpha;
    };
    const Head heads[2] = {{66, {46, 32}, 0.95f}, {90, {34, 24}, 0.7f}};
    for (size_t i = 0; i < sync->tRects.size(); ++i) {
        auto* holder = engine::UIBuilder::CreateRect(i == 0 ? "ArrowNear" : "ArrowFar", ring->transform());
        holder->SetSize(ring->sizeDelta);
        auto* head = engine::UIBuilder::CreateImage("Head", holder->transform(), engine::Color{1, 1, 1, heads[i].alpha},
                                                    "ui/Arrow");
        head->raycastTarget = false;
        head->rectTransform()->Place({0.5f, 0.5f}, {0, radius + heads[i].gap + heads[i].size.y / 2}, heads[i].size);
        holder->gameObject()->SetActive(false);
        sync->tRects[i] = holder->transform();
    }
    return sync;
}

}  // namespace game
