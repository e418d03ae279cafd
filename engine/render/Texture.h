// A texture that belongs to one RenderDevice's renderer and frees itself only while that renderer lives.
#pragma once
#include <SDL2/SDL.h>

#include <memory>

namespace engine {

class RenderDevice;

class Texture {
public:
    Texture() = default;
    ~Texture() { Reset(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& o) noexcept { *this = std::move(o); }
    Texture& operator=(Texture&& o) noexcept;

    /// Uploads the pixels of `surface` (any format with alpha) to the device; empty on failure (logged).
    static Texture FromSurface(RenderDevice& device, SDL_Surface* surface);

    SDL_Texture* get() const { return texture_; }
    /// True when the texture exists and was made on this device's current renderer.
    bool IsFor(const RenderDevice& device) const;
    /// Frees the texture (when its renderer still exists).
    void Reset();
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::weak_ptr<void> life_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
