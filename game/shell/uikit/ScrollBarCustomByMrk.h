// A custom scroll bar handle that slides along x between the designers' bounds to show a list's ratio.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ScrollBarCustomByMrk : public engine::Behaviour {
public:
    /// The handle.
    engine::Ref<engine::RectTransform> content;
    /// The handle's travel, canvas units.
    float min = 0, max = 0;
    /// Places the handle at (bound x ratio, 0), the bound being the one of larger magnitude.
    void Sync(float ratio);
};

}  // namespace game
