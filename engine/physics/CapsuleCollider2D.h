// CapsuleCollider2D: a capsule collider made of one box and two circles.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

/// A capsule: a box with a half circle at each end (three Box2D shapes, one collider in every event).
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
