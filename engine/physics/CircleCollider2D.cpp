// Circle shape construction.
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"

namespace engine {

// Takes the magnitude, so -2 is stored as 2, while NaN and infinity leave the old radius in place.
void CircleCollider2D::SetRadius(float localUnits) {
    if (!std::isfinite(localUnits)) {
        spdlog::warn("CircleCollider2D \"{}\": radius {} ignored", name(), localUnits);
        return;
    }
    radius_ = std::fabs(localUnits);
    ShapesChanged();
}

void CircleCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
    float scale = std::max(AxisScale(toBody.a, toBody.b), AxisScale(toBody.c, toBody.d));
    b2CircleShape circle;
    circle.m_p = ToB2(toBody.Apply(Offset()));
    circle.m_radius = std::max(radius_ * scale, kMinExtent);
    sink.Add(circle);
}

}  // namespace engine
