// Box shape construction.
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 localUnits) {
    if (!IsFinite(localUnits)) {
        spdlog::warn("BoxCollider2D \"{}\": size ignored (not finite)", name());
        return;
    }
    size_ = {std::fabs(localUnits.x), std::fabs(localUnits.y)};
    ShapesChanged();
}

void BoxCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
    float hx = std::max(0.5f * size_.x * AxisScale(toBody.a, toBody.b), kMinExtent);
    float hy = std::max(0.5f * size_.y * AxisScale(toBody.c, toBody.d), kMinExtent);
    // A box is symmetric, so a mirror only moves its centre; its angle is that of the local y axis.
    float angle = std::atan2(-toBody.c, toBody.d);
    b2PolygonShape box;
    box.SetAsBox(hx, hy, ToB2(toBody.Apply(Offset())), angle);
    sink.Add(box);
}

}  // namespace engine
