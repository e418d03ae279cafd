// The shared part of UI graphics: the colour they are drawn with.
#include "engine/ui/Graphic.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() { EventSystem::NoteStructureChange(); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(this); }

Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * mathf::Clamp01(visibility)};
}

}  // namespace engine
