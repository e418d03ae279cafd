// The small interface through which animators (and tweens) read and write a component's tint colour.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Colorable {
public:
    virtual ~Colorable() = default;
    /// Current tint (components 0..1, alpha included).
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
