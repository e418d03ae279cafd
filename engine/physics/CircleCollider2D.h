// CircleCollider2D: a circle collider.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle; the radius scales with the larger of the object's two scale factors.
class CircleCollider2D final : public Collider2D {
public:
    /// Radius in the object's local units.
    float Radius() const { return radius_; }
    void SetRadius(float localUnits);

protected:
    void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
