// The gliding knob of a tutorial hint.
#include "game/shell/uikit/JoystickMoveAuto.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/shell/uikit/Mover.h"

namespace game {

void JoystickMoveAuto::Start() {
    auto* knob = pivot.get();
    if (!knob) {
        spdlog::warn("JoystickMoveAuto on \"{}\": no knob to move", gameObject()->name);
        return;
    }
    mover = knob->gameObject()->AddComponent<Mover>();
    count = 1;
    Leg();
}

void JoystickMoveAuto::Leg() {
    auto* m = mover.get();
    if (!m) return;
    engine::Ref<JoystickMoveAuto> self(this);
    // Odd legs go to A, even legs to B.
    m->_Move(count % 2 == 1 ? targetA : targetB, fSpeed, [self] {
        if (auto* p = self.get()) p->Arrived();
    });
}

void JoystickMoveAuto::Arrived() {
    ++count;
    Leg();
    if (count >= 2 && !bActive) {
        if (auto* button = btnTapToContinue.get()) button->gameObject()->SetActive(true);
        bActive = true;
    }
}

}  // namespace game
