// Base of everything drawn in the world: sorting layer, order in layer, and the draw call the render system makes.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

struct CameraView;

class Renderer : public Behaviour {
public:
    Renderer();
    /// Name of the sorting layer (see SortingLayers); unknown names draw as "Default".
    std::string sortingLayerName = "Default";
    /// Order within the sorting layer: higher draws later (on top).
    int sortingOrder = 0;

    /// Position of this renderer's sorting layer in the draw order.
    int SortingLayerIndex() const;
    /// Tiebreak between renderers of equal layer and order: creation order.
    uint64_t CreationIndex() const { return creation_; }

    /// Draws into the view of one camera; called by the render system in sorted order.
    virtual void Draw(const CameraView& view) = 0;

    /// Register with / leave the render system; subclasses that override these call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t creation_;
    mutable std::string cachedName_;
    mutable uint32_t cachedVersion_ = 0;
    mutable int cachedIndex_ = 0;
};

}  // namespace engine
