// Extension point for what is drawn after the world, in screen space (the UI canvas plugs in here).
#pragma once

namespace engine {

class RenderOverlay {
public:
    virtual ~RenderOverlay();
    /// Overlays draw after every camera, lowest order first (ties: the order they were added).
    virtual int OverlayOrder() const { return 0; }
    /// Draws with Draw2D in screen pixels.
    virtual void DrawOverlay() = 0;

    /// Starts or stops drawing this overlay each frame (on the live World's render system).
    void AddOverlay();
    void RemoveOverlay();
};

}  // namespace engine
