// Loading sprites (PNG, recipe, placeholder) and their lazily uploaded colour and greyscale textures.
#include "engine/render/Sprite.h"

#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRecipe.h"

namespace engine {
namespace {
// Turns PNG files, recipes and surfaces into sprites with RGBA32 pixels, the four-byte layout that
// the pixel loops here depend on. Load tries a PNG, then a JSON recipe, then settles for a
// checkered placeholder. A recipe with a known size keeps only a draw function until Realise runs
// it. TextureFor and GreyTextureFor call Realise first, then make a texture for the given device
// and keep it.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The input belongs to this function: it is freed even when the conversion fails, so callers
    // must go on with the result alone.
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* Checker() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // Squares are 8 pixels wide: (10, 3) gives 1 + 0, odd, so black; (10, 12) gives 1 + 1,
            // even, so magenta.
            bool on = ((x / 8) + (y / 8)) % 2 == 0;
            px[0] = on ? 255 : 0;
            px[1] = 0;
            px[2] = on ? 255 : 0;
            px[3] = 255;
        }
    return s;
}

// Compares every pixel with the first and stops at the first difference. Alpha and the colour of
// transparent pixels count too. A null or empty surface has no single colour.
std::optional<Color> OneColour(SDL_Surface* pixels) {
    if (!pixels || pixels->w <= 0 || pixels->h <= 0 || SDL_LockSurface(pixels) != 0) return std::nullopt;
    const auto* rows = static_cast<const Uint8*>(pixels->pixels);
    Uint32 first = 0;
    std::memcpy(&first, rows, 4);
    bool same = true;
    for (int y = 0; y < pixels->h && same; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
        const Uint8* row = rows + size_t(y) * size_t(pixels->pitch);
        for (int x = 0; x < pixels->w && same; ++x) same = std::memcmp(row + 4 * x, &first, 4) == 0;
    }
    std::optional<Color> colour;
    if (same) colour = Color{rows[0] / 255.f, rows[1] / 255.f, rows[2] / 255.f, rows[3] / 255.f};  // RGBA32: R, G, B, A bytes
    SDL_UnlockSurface(pixels);
    return colour;
}
}  // namespace

// Takes over the surface, which the destructor frees. Null gives a sprite of size 0 by 0.
Sprite::Sprite(SDL_Surface* rgba, std::string name)
    : pixels_(rgba), width_(rgba ? rgba->w : 0), height_(rgba ? rgba->h : 0), name_(std::move(name)) {
    // One colour over the whole image: drawing it needs no texture (a fill, far cheaper in software).
    solid_ = OneColour(pixels_);
}

// The size is known from the start, while pixels and solid_ wait for Realise.
Sprite::Sprite(int width, int height, std::function<SDL_Surface*()> draw, std::string name)
    : draw_(std::move(draw)), width_(width), height_(height), name_(std::move(name)) {}

void Sprite::Realise() const {
    if (!draw_) return;
    auto draw = std::move(draw_);
    // Emptied before the call, so drawing is tried once, even if it fails; later calls return at
    // the top.
    draw_ = nullptr;
    pixels_ = ToRgba(draw());
    // The picture must have the size given to the constructor. A 32x32 result for a 64x32 sprite
    // is dropped and the checker pattern is stretched to 64x32, so the pixels still match width_
    // and height_.
    if (!pixels_ || pixels_->w != width_ || pixels_->h != height_) {
        Log::WarnOnce("sprite-pixels:" + name_, "sprite \"" + name_ + "\" could not be drawn; drawing the placeholder's pattern");
        if (pixels_) SDL_FreeSurface(pixels_);
        pixels_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (pixels_) {
            SDL_Surface* checker = Checker();
            SDL_BlitScaled(checker, nullptr, pixels_, nullptr);
            SDL_FreeSurface(checker);
        }
    }
    solid_ = OneColour(pixels_);
}

Sprite::~Sprite() {
    if (pixels_) SDL_FreeSurface(pixels_);
}

std::shared_ptr<Sprite> Sprite::Placeholder() {
    auto s = std::shared_ptr<Sprite>(new Sprite(Checker(), "placeholder"));
    s->placeholder_ = true;
    return s;
}

// Takes over the surface through ToRgba, so the caller must not free or use it afterwards.
std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, const std::string& name, float pixelsPerUnit, Vec2 pivot) {
    SDL_Surface* rgba = ToRgba(surface);
    if (!rgba) {
        Log::WarnOnce("sprite-pixels:" + name, "sprite \"" + name + "\" has no pixels; drawing the placeholder");
        return Placeholder();
    }
    auto s = std::shared_ptr<Sprite>(new Sprite(rgba, name));
    // Zero, negative and NaN scales become 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromRecipe(const nlohmann::json& recipe, const std::string& name) {
    std::string error;
    auto r = SpriteRecipe::FromJson(JsonReader(recipe, "sprites/" + name + ".json"), error);
    if (!r) {
        Resources::ReportBadAsset("sprites/" + name, error);
        return Placeholder();
    }
    // Without a positive width and height there is no size to promise in advance, so the recipe is
    // drawn now and the surface supplies the size.
    if (r->width <= 0 || r->height <= 0) return FromSurface(r->Rasterize(), name, r->pixelsPerUnit, r->pivot);
    // The pixels are drawn when first needed (a texture, a pixel read).
    auto s = std::shared_ptr<Sprite>(new Sprite(
        r->width, r->height, [recipe = *r] { return recipe.Rasterize(); }, name));
    s->pixelsPerUnit = r->pixelsPerUnit > 0 ? r->pixelsPerUnit : 100;
    s->pivot = r->pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    return Resources::Cached<Sprite>(path, [&]() -> std::shared_ptr<Sprite> {
        if (Resources::Exists(path, ".png")) {
            std::string file = Resources::PathOf(path, ".png");
            if (SDL_Surface* s = IMG_Load(file.c_str())) return FromSurface(s, path);
            // A PNG that exists but cannot be decoded is reported, and the search goes on to a
            // recipe of the same name.
            Resources::ReportBadAsset(path + ".png", IMG_GetError());
        }
        if (Resources::Exists("sprites/" + path, ".json")) {
            if (auto j = Resources::LoadJson("sprites/" + path)) return FromRecipe(*j, path);
            return Placeholder();  // unreadable JSON, already logged
        }
        Log::WarnOnce("sprite:" + path, "missing sprite \"" + path + "\" (no " + path + ".png nor sprites/" + path +
                                            ".json under " + Resources::Root() + "); drawing a placeholder");
        return Placeholder();
    });
}

SDL_Texture* Sprite::TextureFor(RenderDevice& device) const {
    Realise();
    // One texture is kept, so a call with another device replaces it.
    if (!texture_.IsFor(device)) texture_ = Texture::FromSurface(device, pixels_);
    return texture_.get();
}

SDL_Texture* Sprite::GreyTextureFor(RenderDevice& device) const {
    Realise();
    if (!grey_.IsFor(device) && pixels_) {
        SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, pixels_->w, pixels_->h, 32, SDL_PIXELFORMAT_RGBA32);
        // Nothing is stored on this failure, so the next call tries again.
        if (!g) return nullptr;
        for (int y = 0; y < pixels_->h; ++y) {
            auto* src = static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch;
            auto* dst = static_cast<uint8_t*>(g->pixels) + y * g->pitch;
            for (int x = 0; x < pixels_->w; ++x) {
                const uint8_t* s = src + x * 4;
                // Weighted grey in whole numbers: the weights add up to 1000 and the 500 rounds.
                // Pure red gives (76245 + 500) / 1000 = 76, and white gives 255, so the result
                // fits a byte.
                auto l = uint8_t((299 * s[0] + 587 * s[1] + 114 * s[2] + 500) / 1000);
                dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = l;
                // Alpha is copied unchanged, so the grey image keeps the sprite's shape.
                dst[x * 4 + 3] = s[3];
            }
        }
        grey_ = Texture::FromSurface(device, g);
        SDL_FreeSurface(g);
    }
    return grey_.get();
}

}  // namespace engine
