// BoxCollider2D: a rectangle collider.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle aligned with the object's axes.
class BoxCollider2D final : public Collider2D {
public:
    /// Width and height in the object's local units.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 localUnits);

protected:
    void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
