// Text placed in the world (names over fighters, damage numbers): TTF, sorted like sprites, scaled with the object.
#pragma once
#include <array>
#include <string>

#include "engine/render/Colorable.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAlignment.h"

namespace engine {

class WorldText : public Renderer, public Colorable {
public:
    std::string text;
    Color color = Color::White();
    /// Line height in world units (before the object's scale).
    float size = 1;
    /// How the lines of a multi-line text line up.
    TextAlignment alignment = TextAlignment::Left;
    /// Which point of the text block sits at the object's position.
    TextAnchor anchor = TextAnchor::UpperLeft;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void Draw(const CameraView& view) override;
};

}  // namespace engine
