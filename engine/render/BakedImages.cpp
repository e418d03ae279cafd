// Tinted and scaled images made once into textures of their on-screen size, for the software renderer.
#include "engine/render/BakedImages.h"

#include <spdlog/spdlog.h>

#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
/// Frames an image is kept after it was last drawn.
constexpr int kKeepFrames = 2;

uint32_t Pack(SDL_Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }
}  // namespace

size_t BakedImages::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
    for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h}) h = (h ^ uint32_t(v)) * 0x100000001B3ull;
    return size_t((h ^ k.tint ^ (uint64_t(k.triangles) << 40)) * 0x100000001B3ull);
}

BakedImages::~BakedImages() { Clear(); }

void BakedImages::Drop(Entry& e) {
    // The renderer frees its textures when it goes; never free one twice.
    if (e.baked && !life_.expired()) SDL_DestroyTexture(e.baked);
    e.baked = nullptr;
    pixels_ -= e.pixels;
    e.pixels = 0;
}

void BakedImages::Clear() {
    for (auto& [key, e] : entries_) Drop(e);
    entries_.clear();
    pixels_ = 0;
}

void BakedImages::NextFrame() {
    if (!enabled) return;  // switched off for a while, as if no time passed
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastFrame > kKeepFrames) {
            Drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

uint64_t BakedImages::SourceId(SDL_Texture* texture) {
    // A texture's address can come back for another texture once it is freed; the number kept in the texture
    // itself cannot (a new texture starts without one).
    if (void* id = SDL_GetTextureUserData(texture)) return uint64_t(reinterpret_cast<uintptr_t>(id));
    uint64_t id = nextSource_++;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(uintptr_t(id)));
    return id;
}

SDL_Texture* BakedImages::Image(RenderDevice& device, SDL_Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint) {
    if (!texture || !device.IsSoftware()) return nullptr;
    int access = 0;
    // Streaming textures (video frames) change under the same texture: never keep a copy of them.
    if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STATIC) return nullptr;
    return Find(device, Key{SourceId(texture), src, w, h, Pack(tint)}, texture);
}

SDL_Texture* BakedImages::Triangles(RenderDevice& device, SDL_Texture* texture, int w, int h, SDL_Color tint) {
    if (!texture || !device.IsSoftware()) return nullptr;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STATIC) return nullptr;
    Key key{SourceId(texture), SDL_Rect{0, 0, tw, th}, w, h, Pack(tint)};
    key.triangles = true;
    return Find(device, key, texture);
}

SDL_Texture* BakedImages::Solid(RenderDevice& device, int w, int h, SDL_Color colour) {
    if (!device.IsSoftware()) return nullptr;
    return Find(device, Key{0, SDL_Rect{}, w, h, Pack(colour)}, nullptr);
}

SDL_Texture* BakedImages::Find(RenderDevice& device, const Key& key, SDL_Texture* texture) {
    if (!enabled || key.w <= 0 || key.h <= 0 || int64_t(key.w) * key.h > kMaxImagePixels) return nullptr;
    if (renderer_ != device.Renderer() || life_.expired()) {
        Clear();
        renderer_ = device.Renderer();
        life_ = device.RendererLife();
    }
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    bool again = !fresh && e.lastFrame >= frame_ - 1;  // drawn in this frame or the one before
    e.lastFrame = frame_;
    if (e.baked || !again) return e.baked;
    if (pixels_ + int64_t(key.w) * key.h > kMaxPixels) return nullptr;
    e.baked = Bake(device, key, texture);
    if (e.baked) {
        e.pixels = int64_t(key.w) * key.h;
        pixels_ += e.pixels;
    }
    return e.baked;
}

SDL_Texture* BakedImages::Bake(RenderDevice& device, const Key& key, SDL_Texture* texture) {
    SDL_Renderer* r = device.Renderer();
    SDL_Texture* out = SDL_CreateTexture(r, device.TargetFormat(), SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!out) {
        spdlog::debug("cannot make a {}x{} image texture: {}", key.w, key.h, SDL_GetError());
        return nullptr;
    }
    ++made_;
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    SDL_Texture* was = SDL_GetRenderTarget(r);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    SDL_SetRenderTarget(r, out);
    SDL_Color c{Uint8(key.tint >> 24), Uint8(key.tint >> 16), Uint8(key.tint >> 8), Uint8(key.tint)};
    bool ok = true;
    if (!texture) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        ok = SDL_RenderClear(r) == 0;
    } else {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // The tint and the scaling written into the image as it is: no blending with what is below.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (key.triangles) {
            // Corners on whole pixels, as SDL puts them: the same pixels and texels as the quad drawn directly.
            float w = float(key.w), h = float(key.h);
            SDL_Color tc{c.r, c.g, c.b, c.a};
            const SDL_Vertex v[4] = {{{0, h}, tc, {0, 1}}, {{w, h}, tc, {1, 1}}, {{w, 0}, tc, {1, 0}}, {{0, 0}, tc, {0, 0}}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            ok = SDL_RenderGeometry(r, texture, v, 4, idx, 6) == 0;
        } else {
            SDL_Rect dst{0, 0, key.w, key.h};
            ok = SDL_RenderCopy(r, texture, &key.src, &dst) == 0;
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, mode);
    }
    SDL_SetRenderTarget(r, was);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
    if (!ok) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
