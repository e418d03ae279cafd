// Sprite images: assets/<path>.png, else a recipe drawn once from assets/sprites/<path>.json, else a placeholder.
#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

class Sprite {
public:
    /// The shared sprite of a resource path: assets/<path>.png when it exists, else the recipe
    /// assets/sprites/<path>.json; a missing or unreadable sprite logs once and gives the placeholder (never null).
    static std::shared_ptr<Sprite> Load(const std::string& path);
    /// Draws a recipe (see SpriteRecipe) into a new sprite; the placeholder when the recipe is bad (logged).
    static std::shared_ptr<Sprite> FromRecipe(const nlohmann::json& recipe, const std::string& name = "recipe");
    /// Wraps pixels (any format; converted to RGBA32, the surface is freed); the placeholder when null.
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, const std::string& name, float pixelsPerUnit = 100,
                                               Vec2 pivot = {0.5f, 0.5f});
    /// A magenta and black checkerboard, 64x64 pixels: what a missing sprite looks like.
    static std::shared_ptr<Sprite> Placeholder();

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    /// Size of the image in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Size in world units at scale 1: pixels / pixelsPerUnit.
    Vec2 WorldSize() const { return {Width() / pixelsPerUnit, Height() / pixelsPerUnit}; }
    bool IsPlaceholder() const { return placeholder_; }
    /// The RGBA32 pixels (row 0 at the top). A recipe's pixels are drawn here on first use: a run that
    /// never draws (headless) never pays for them.
    const SDL_Surface* Pixels() const {
        Realise();
        return pixels_;
    }
    /// The colour of every pixel when the image is one colour throughout (flat shapes), else none.
    const std::optional<Color>& SolidColor() const {
        Realise();
        return solid_;
    }

    /// Point of the image at the object's position, normalised: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    /// Image pixels per world unit.
    float pixelsPerUnit = 100;

    /// The image as a texture of `device`, uploaded on first use; null when it cannot be made.
    SDL_Texture* TextureFor(RenderDevice& device) const;
    /// The same image in shades of grey (luminance, same alpha), made on first use.
    SDL_Texture* GreyTextureFor(RenderDevice& device) const;

private:
    Sprite(SDL_Surface* rgba, std::string name);
    /// A sprite of `width` x `height` pixels whose pixels `draw` makes when first needed.
    Sprite(int width, int height, std::function<SDL_Surface*()> draw, std::string name);
    /// Makes the pixels of a deferred sprite (the placeholder's when that fails) and finds its one colour.
    void Realise() const;
    mutable SDL_Surface* pixels_ = nullptr;
    mutable std::function<SDL_Surface*()> draw_;
    int width_ = 0, height_ = 0;
    std::string name_;
    bool placeholder_ = false;
    mutable std::optional<Color> solid_;
    mutable Texture texture_;
    mutable Texture grey_;
};

}  // namespace engine
