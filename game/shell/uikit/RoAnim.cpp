// Spinning decorations.
#include "game/shell/uikit/RoAnim.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void RoAnim::Start() {
    // Update builds each pose from these starting values plus the total turn, so rounding does not
    // pile up in the transform.
    baseRotation_ = transform()->LocalRotation();
    baseScale_ = transform()->LocalScale();
}

void RoAnim::Update() {
    float dt = engine::Time::unscaledDeltaTime * speed;
    // Wrapping at 360 keeps the running totals small, so they stay precise however long the object
    // spins.
    turned_.x = std::fmod(turned_.x + angle.x * dt, 360.f);
    turned_.y = std::fmod(turned_.y + angle.y * dt, 360.f);
    turned_.z = std::fmod(turned_.z + angle.z * dt, 360.f);
    transform()->SetLocalRotation(baseRotation_ + turned_.z);
    // A pure z spin leaves the scale untouched. With a y turn of 60 degrees the width is half its
    // base.
    if (angle.x != 0 || angle.y != 0)
        transform()->SetLocalScale(
            {baseScale_.x * std::cos(turned_.y * engine::kDeg2Rad), baseScale_.y * std::cos(turned_.x * engine::kDeg2Rad)});
}

}  // namespace game
