// Renderer registration with the render system and the cached sorting layer index.
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
// Registers renderers with the current World's render system while they are enabled, numbers them
// in creation order and caches their layer's position.
uint64_t gNextRenderer = 0;
}

Renderer::Renderer() : creation_(++gNextRenderer) {}

int Renderer::SortingLayerIndex() const {
    // The version starts at 0 here and at 1 in SortingLayers, so the first call looks the index
    // up; later ones do so after a change of name or list.
    if (cachedVersion_ != SortingLayers::Version() || cachedName_ != sortingLayerName) {
        cachedIndex_ = SortingLayers::IndexOf(sortingLayerName);
        cachedName_ = sortingLayerName;
        cachedVersion_ = SortingLayers::Version();
    }
    return cachedIndex_;
}

void Renderer::OnEnable() {
    if (auto* w = World::Current()) w->GetSystem<RenderSystem>().Add(this);
}

void Renderer::OnDisable() {
    if (auto* w = World::Current())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace engine
