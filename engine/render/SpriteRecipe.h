// A sprite drawn from a description (shape, size, colours) instead of a bitmap: assets/sprites/<path>.json.
#pragma once
#include <SDL2/SDL.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Math.h"

namespace engine {

struct SpriteRecipe {
    enum class Shape { Box, Circle, Capsule, Polygon };

    Shape shape = Shape::Box;
    int width = 64, height = 64;  // pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // normalised, (0, 0) bottom-left
    Color fill = Color::White();
    Color outline = Color::Clear();
    float outlineWidth = 0;    // pixels, inside the shape's edge
    float cornerRadius = 0;    // pixels (box)
    float softness = 0;        // 0..1 of the shape's half size over which alpha fades in from the edge
    std::vector<Vec2> points;  // polygon corners in pixels, (0, 0) bottom-left, y up

    /// Reads a recipe; nullopt with `error` set when the shape or a value is not understood.
    /// Keys: shape ("box", "roundedBox", "circle", "capsule", "polygon"), width, height, pixelsPerUnit, pivot [x, y],
    /// fill and outline ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1), outlineWidth, cornerRadius, softness, points.
    /// A field of the wrong type is logged and keeps its default; sizes are kept to 1..4096 pixels, polygons to
    /// kMaxPoints corners.
    static std::optional<SpriteRecipe> FromJson(const JsonReader& j, std::string& error);
    static std::optional<SpriteRecipe> FromJson(const nlohmann::json& j, std::string& error);
    static constexpr int kMaxSize = 4096;
    static constexpr size_t kMaxPoints = 256;
    /// Draws the shape, anti-aliased, into a new RGBA32 surface (the caller frees it); null on failure.
    SDL_Surface* Rasterize() const;
    /// Signed distance in pixels from the shape's edge at a point of the image (negative inside).
    float Distance(Vec2 p) const;
};

/// Parses a colour: "#RRGGBB", "#RRGGBBAA", or an array [r, g, b] / [r, g, b, a] of 0..1 values.
std::optional<Color> ColorFromJson(const nlohmann::json& j);

}  // namespace engine
