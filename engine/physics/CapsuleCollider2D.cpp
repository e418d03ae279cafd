// Capsule shape construction: one box and two circles.
#include "engine/physics/CapsuleCollider2D.h"

#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"

namespace engine {

void CapsuleCollider2D::SetSize(Vec2 localUnits) {
    if (!IsFinite(localUnits)) {
        spdlog::warn("CapsuleCollider2D \"{}\": size ignored (not finite)", name());
        return;
    }
    size_ = {std::fabs(localUnits.x), std::fabs(localUnits.y)};
    ShapesChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapesChanged();
}

void CapsuleCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float sx = AxisScale(toBody.a, toBody.b), sy = AxisScale(toBody.c, toBody.d);
    float width = size_.x * sx, height = size_.y * sy;
    float diameter = vertical ? width : height, length = vertical ? height : width;
    float radius = std::max(0.5f * diameter, kMinExtent);
    Vec2 centre = toBody.Apply(Offset());

    // Unit vector of the capsule's long axis in the body frame.
    Vec2 axis = vertical ? Vec2{toBody.c, toBody.d} : Vec2{toBody.a, toBody.b};
    axis = axis.Normalized();
    if (axis.SqrLength() == 0) axis = vertical ? Vec2{0, 1} : Vec2{1, 0};

    b2CircleShape end;
    end.m_radius = radius;
    float half = 0.5f * length - radius;  // from the centre to each circle's centre
    if (half <= kMinExtent) {
        end.m_p = ToB2(centre);
        sink.Add(end);
        return;
    }
    // The straight part: a box whose local x runs along the axis, between the two circle centres.
    b2PolygonShape box;
    box.SetAsBox(half, radius, ToB2(centre), std::atan2(axis.y, axis.x));
    sink.Add(box);
    end.m_p = ToB2(centre + axis * half);
    sink.Add(end);
    end.m_p = ToB2(centre - axis * half);
    sink.Add(end);
}

}  // namespace engine
