// The render pass: each frame, after the device clears, every camera draws the enabled renderers sorted by
// sorting layer, order in layer and creation order; then the overlays draw in screen space.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/BakedImages.h"
#include "engine/render/TextCache.h"

namespace engine {

class Renderer;
class Camera;
class RenderOverlay;

class RenderSystem final : public System {
public:
    int Order() const override { return 0; }  // after RenderDevice (-100), which clears the frame
    void Render() override;

    // Registration (renderers and cameras do this when enabled and disabled).
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddOverlay(RenderOverlay* o);
    void RemoveOverlay(RenderOverlay* o);

    /// Enabled cameras of active objects, in creation order.
    std::vector<Camera*> Cameras() const;
    /// Enabled renderers of active objects in draw order (what the last Render drew, refreshed on each call).
    std::vector<Renderer*> SortedRenderers() const;
    /// The rendered-text images shared by world text and the UI.
    TextCache& Texts() { return texts_; }
    /// Tinted and scaled images made once for the software renderer (see BakedImages).
    BakedImages& Baked() { return baked_; }
    /// Renderers drawn by the last frame (over all cameras).
    int LastDrawCount() const { return lastDrawCount_; }

private:
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<RenderOverlay*> overlays_;
    TextCache texts_;
    BakedImages baked_;
    int lastDrawCount_ = 0;
};

}  // namespace engine
