// Surface of a collider: friction and bounciness.
#pragma once

namespace engine {

/// Friction and bounciness of a collider (Box2D mixes friction as sqrt(a * b) and bounciness as max(a, b)).
struct PhysicsMaterial2D {
    /// Coulomb friction coefficient (no unit), 0 = ice.
    float friction = 0.4f;
    /// Restitution (no unit): 0 = no bounce, 1 = elastic.
    float bounciness = 0.0f;
};

}  // namespace engine
