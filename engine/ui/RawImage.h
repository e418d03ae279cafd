// A UI surface that shows a texture made elsewhere (a video's frames) stretched over its rectangle.
#pragma once
#include <SDL2/SDL.h>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    /// The picture; not owned. Null draws nothing. Whoever sets it keeps it valid, or clears it, each frame.
    SDL_Texture* texture = nullptr;

    void DrawGraphic(const UIDrawContext& ctx) override;
};

}  // namespace engine
