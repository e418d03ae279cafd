// Capsule shape construction: one rounded convex outline (a single circle when it is no longer than wide).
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

    float half = 0.5f * length - radius;  // from the centre to each end's centre
    if (half <= kMinExtent) {
        b2CircleShape round;
        round.m_radius = radius;
        round.m_p = ToB2(centre);
        sink.Add(round);
        return;
    }
    // One convex shape (a Box2D polygon has at most 8 corners): each rounded end is drawn by four corners,
    // at the full width where the straight sides meet it and two more that make its tip flat and tangent to
    // the circle, so the length and width are the capsule's own. One shape rather than a box and two circles
    // makes a ragdoll a third as many broad-phase proxies.
    static_assert(b2_maxPolygonVertices >= 8);
    Vec2 side{-axis.y, axis.x};
    const float slant = radius / std::cos(kPi / 6);  // the tip corners at +-30 degrees from the axis
    const Vec2 ends[2] = {centre + axis * half, centre - axis * half};
    b2Vec2 corners[8];
    int n = 0;
    for (int e = 0; e < 2; ++e) {
        Vec2 out = e == 0 ? axis : -axis, left = e == 0 ? side : -side;
        // Counter-clockwise around the outline: from one straight side over the tip to the other.
        corners[n++] = ToB2(ends[e] - left * radius);
        corners[n++] = ToB2(ends[e] + out * (slant * 0.8660254f) - left * (slant * 0.5f));
        corners[n++] = ToB2(ends[e] + out * (slant * 0.8660254f) + left * (slant * 0.5f));
        corners[n++] = ToB2(ends[e] + left * radius);
    }
    b2PolygonShape outline;
    if (radius > 2 * b2_linearSlop)
        outline.Set(corners, n);
    else  // corners this close would merge: a thin bar is the same shape
        outline.SetAsBox(half + radius, radius, ToB2(centre), std::atan2(axis.y, axis.x));
    sink.Add(outline);
}

}  // namespace engine
