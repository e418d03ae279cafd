// Clips the children of its object to the object's rectangle, for drawing (an SDL clip rectangle: the
// bounding box on screen) and for the pointer (children outside it cannot be hit).
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Mask final : public Behaviour {
public:
    /// Whether the object's own graphic is drawn (it still clips when hidden).
    bool showMaskGraphic = true;

    Mask() { EventSystem::NoteStructureChange(); }
};

}  // namespace engine
