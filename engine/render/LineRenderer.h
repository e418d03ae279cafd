// A polyline through world positions, its width and colour running from the start value to the end value.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    /// Points of the line, world units.
    std::vector<Vec2> positions;
    /// Width at the first and the last point, world units (interpolated along the length).
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return int(positions.size()); }
    void SetPositions(std::vector<Vec2> points) { positions = std::move(points); }
    /// Sets point `index` (world units); out-of-range indices are ignored.
    void SetPosition(int index, Vec2 p) {
        if (index >= 0 && index < int(positions.size())) positions[size_t(index)] = p;
    }

    void Draw(const CameraView& view) override;
};

}  // namespace engine
