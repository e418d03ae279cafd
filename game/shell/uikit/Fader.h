// A number tweened in a straight line over a duration of real time (so it runs while the game is paused),
// handed each frame as a whole number 0..255: used for alpha. A new fade replaces the running one.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace game {

class Fader : public engine::Behaviour {
public:
    using ByteCallback = std::function<void(uint8_t)>;

    /// Stops the running fade; only when this object is itself active, fades from `from` to `to` (0..255) over
    /// `duration` seconds of real time, handing `cb` each frame's value (the first at once, the last exactly `to`).
    void Fade(ByteCallback cb, float from, float to, float duration);
    /// The same without the activity check; `Complete` runs the frame after the last value. A duration that is
    /// not positive hands `to` at once.
    void Fade(ByteCallback cb, float from, float to, float duration, std::function<void()> Complete);

private:
    engine::Routine Run(ByteCallback cb, float from, float to, float duration, std::function<void()> complete);
};

}  // namespace game
