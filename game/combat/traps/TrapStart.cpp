// The traps of a set come to life with the doors.
#include "game/combat/traps/TrapStart.h"

#include "engine/core/GameObject.h"
#include "game/shell/core/BadLogic.h"

namespace game {

void TrapStart::Start() {
    if (BadLogic::bReady) {
        Open();
        return;
    }
    doors_.Add(EventID::OpenDoor, [this](const EventParam&) { Open(); });
}

void TrapStart::Open() {
    if (started) return;
    started = true;
    doors_.Clear();
    for (int i = 0; i < transform()->ChildCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(true);
}

}  // namespace game
