// Result of a physics ray or line cast.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

/// One hit of a cast; reads as false when nothing was hit.
struct RaycastHit2D {
    /// The collider hit (null: no hit).
    Collider2D* collider = nullptr;
    /// World point where the ray met the collider (the origin when the ray starts inside it).
    Vec2 point;
    /// Unit surface normal at the point (minus the ray direction when the ray starts inside).
    Vec2 normal;
    /// Distance from the origin in world units.
    float distance = 0;
    /// Distance as a fraction of the cast length (0 at the origin).
    float fraction = 0;
    /// The hit collider's rigidbody, or null.
    Rigidbody2D* rigidbody = nullptr;
    /// The rigidbody's transform, else the collider's.
    Transform* transform = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
