// Draws a sprite at its object's transform (rotation, non-uniform and negative scale), tinted, flipped, greyed.
#pragma once
#include <array>
#include <memory>

#include "engine/render/Colorable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple };

class SpriteRenderer : public Renderer, public Colorable {
public:
    std::shared_ptr<Sprite> sprite;
    /// Tint and alpha (0..1) multiplied into the image.
    Color color = Color::White();
    /// Mirrors the image about the pivot, horizontally / vertically.
    bool flipX = false;
    bool flipY = false;
    /// 0: the image's colours, 1: fully grey; in between blends.
    float greyscale = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    /// Sets the sprite by resource path (see Sprite::Load).
    void SetSprite(const std::string& path) { sprite = Sprite::Load(path); }
    /// Size in world units: sprite pixels / pixelsPerUnit times the lossy scale (signs dropped).
    Vec2 WorldSize() const;
    /// The image's corners (bottom-left, bottom-right, top-right, top-left) in world units, flips applied.
    std::array<Vec2, 4> WorldCorners() const;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void Draw(const CameraView& view) override;
};

}  // namespace engine
