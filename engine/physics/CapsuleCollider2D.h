// CapsuleCollider2D: a capsule collider, one Box2D shape.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

/// A capsule: a bar with a rounded end on each side, as one convex Box2D polygon of 8 corners whose ends
/// keep the capsule's length and width (each end cut flat at its tip, within 8 % of the radius of the circle).
/// Vertical: width is the diameter and height the full length; horizontal the other way round. When the
/// length is not more than the diameter it is a single circle.
class CapsuleCollider2D final : public Collider2D {
public:
    /// Width and height in the object's local units.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 localUnits);
    CapsuleDirection2D Direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
