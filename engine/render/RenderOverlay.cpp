// Overlay registration; an overlay that goes away takes itself off the list.
#include "engine/render/RenderOverlay.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

RenderOverlay::~RenderOverlay() { RemoveOverlay(); }

void RenderOverlay::AddOverlay() {
    if (auto* w = World::Current()) w->GetSystem<RenderSystem>().AddOverlay(this);
}

void RenderOverlay::RemoveOverlay() {
    if (auto* w = World::Current())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->RemoveOverlay(this);
}

}  // namespace engine
