// Page dots: one marker per page, only the current page's shown.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

/// One dot: its marker shows while it is the current page.
class StatusDot : public engine::Behaviour {
public:
    /// The marker of the current page.
    engine::Ref<engine::GameObject> rectActive;
    /// Shows (true) or hides the marker.
    void Status(bool s);
};

class StatusBar : public engine::Behaviour {
public:
    /// The dots, in page order.
    std::vector<engine::Ref<StatusDot>> statusDots;
    /// Shows the marker of dot `id` (0-based) and hides the others; an id outside the dots hides them all.
    void Index(int id);
};

}  // namespace game
