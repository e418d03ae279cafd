// Arrows following the stick.
#include "game/fighters/control/SyncJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/fighters/control/PlayerControl.h"

namespace game {

void SyncJoystick::Update() {
    engine::Vec2 axes = PlayerControl::Axes();
    bool pushed = axes.x != 0 || axes.y != 0;
    if (pushed) {
        if (!bActive) {
            bActive = true;
            for (auto& t : tRects)
                if (t) t->gameObject()->SetActive(true);
        }
        float angle = std::atan2(axes.y, axes.x) * engine::kRad2Deg - 90;
        for (auto& t : tRects)
            if (t) t->SetLocalRotation(angle);
    } else if (bActive) {
        bActive = false;
        for (auto& t : tRects)
            if (t) t->gameObject()->SetActive(false);
    }
}

}  // namespace game
