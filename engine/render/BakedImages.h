// The software renderer's cheap way to draw tinted and scaled images: SDL blends a plain image onto the frame
// several times faster than one it must tint or resize on the way. An image drawn the same way (same part of the
// same texture, same size on screen, same tint) in two frames running, or twice in one frame, is made once into a
// texture of that size and tint and copied 1:1 from then on. Images not drawn for a few frames are let go.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class RenderDevice;

class BakedImages {
public:
    BakedImages() = default;
    ~BakedImages();
    BakedImages(const BakedImages&) = delete;
    BakedImages& operator=(const BakedImages&) = delete;

    /// Off, every image is drawn directly (the render benchmark compares the two pictures).
    bool enabled = true;

    /// A texture holding the `src` part of `texture` scaled to `w` x `h` pixels and tinted by `tint` (alpha
    /// included), to be copied unscaled with plain blending; null when the image is to be drawn directly this
    /// time (first sighting, a texture that changes, too large, or no software renderer).
    SDL_Texture* Image(RenderDevice& device, SDL_Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint);
    /// The same for the whole of `texture` drawn as SDL's two triangles on a `w` x `h` rectangle (its sampling
    /// differs a little from a resized copy's).
    SDL_Texture* Triangles(RenderDevice& device, SDL_Texture* texture, int w, int h, SDL_Color tint);
    /// The same for a translucent solid rectangle of `w` x `h` pixels.
    SDL_Texture* Solid(RenderDevice& device, int w, int h, SDL_Color colour);
    /// Called once per drawn frame: lets go of the images not drawn in the last frames.
    void NextFrame();
    void Clear();

    size_t Size() const { return entries_.size(); }
    /// How many images were made since the cache was created.
    int Made() const { return made_; }

    /// Largest image made (pixels), and the most pixels kept at once.
    static constexpr int kMaxImagePixels = 1 << 21;
    static constexpr int64_t kMaxPixels = int64_t(1) << 23;

private:
    struct Key {
        uint64_t source;  // 0: solid
        SDL_Rect src;
        int w, h;
        uint32_t tint;
        bool triangles = false;
        bool operator==(const Key& o) const {
            return source == o.source && triangles == o.triangles && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
                   w == o.w && h == o.h && tint == o.tint;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* baked = nullptr;
        int lastFrame = 0;
        int64_t pixels = 0;
    };
    SDL_Texture* Find(RenderDevice& device, const Key& key, SDL_Texture* texture);
    SDL_Texture* Bake(RenderDevice& device, const Key& key, SDL_Texture* texture);
    uint64_t SourceId(SDL_Texture* texture);
    void Drop(Entry& e);

    std::unordered_map<Key, Entry, KeyHash> entries_;
    SDL_Renderer* renderer_ = nullptr;
    std::weak_ptr<void> life_;
    int frame_ = 0;
    int made_ = 0;
    int64_t pixels_ = 0;
    uint64_t nextSource_ = 1;
};

}  // namespace engine
