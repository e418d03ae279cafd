// A trap set waits behind the closed doors: its traps stand switched off (no motion, no hurt, no danger zone)
// until the doors open, or from the start when the fight has already begun.
#pragma once
#include "engine/core/Component.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class TrapStart : public engine::Behaviour {
public:
    /// The traps are switched on.
    bool started = false;

    void Start() override;
    /// Switches every trap of the set on (once).
    void Open();

private:
    EventSubscriptions doors_;
};

}  // namespace game
