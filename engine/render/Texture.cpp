// Upload and lifetime of device textures.
#include "engine/render/Texture.h"

#include <spdlog/spdlog.h>

#include "engine/render/RenderDevice.h"

namespace engine {

Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        Reset();
        texture_ = o.texture_;
        renderer_ = o.renderer_;
        life_ = std::move(o.life_);
        width_ = o.width_;
        height_ = o.height_;
        o.texture_ = nullptr;
        o.renderer_ = nullptr;
        o.life_.reset();
    }
    return *this;
}

Texture Texture::FromSurface(RenderDevice& device, SDL_Surface* surface) {
    Texture t;
    if (!device.IsOpen() || !surface) return t;
    t.texture_ = SDL_CreateTextureFromSurface(device.Renderer(), surface);
    if (!t.texture_) {
        spdlog::error("cannot create a {}x{} texture: {}", surface->w, surface->h, SDL_GetError());
        return t;
    }
    SDL_SetTextureBlendMode(t.texture_, SDL_BLENDMODE_BLEND);
    // Smooth sampling where the GPU does it for free; the software renderer keeps nearest (far cheaper there).
    if (!device.IsSoftware()) SDL_SetTextureScaleMode(t.texture_, SDL_ScaleModeLinear);
    t.renderer_ = device.Renderer();
    t.life_ = device.RendererLife();
    t.width_ = surface->w;
    t.height_ = surface->h;
    return t;
}

bool Texture::IsFor(const RenderDevice& device) const {
    return texture_ && renderer_ == device.Renderer() && !life_.expired() && !device.RendererLife().owner_before(life_) &&
           !life_.owner_before(device.RendererLife());
}

void Texture::Reset() {
    // A renderer frees its textures when it goes; freeing one again afterwards would touch freed memory.
    if (texture_ && !life_.expired()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    life_.reset();
}

}  // namespace engine
