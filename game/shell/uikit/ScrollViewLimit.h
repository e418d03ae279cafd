// A clamped scroll container: holds its content's x or y between two bounds every frame and reports the
// position as a ratio of the bound of larger magnitude (a custom scroll bar follows it).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ScrollViewLimit : public engine::Behaviour {
public:
    /// The content.
    engine::Ref<engine::RectTransform> rectContainer;
    /// Bounds of the content's position on its axis, canvas units.
    float min = 0, max = 0;
    /// The position over `x` (0 when both bounds are 0).
    float ratio = 0;
    /// The bound of larger magnitude, taken when it starts.
    float x = 0;
    /// The content scrolls on y; else on x.
    bool bY = true;

    void Start() override;
    void Update() override;
};

}  // namespace game
