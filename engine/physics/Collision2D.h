// What a collision callback receives: the two colliders, their bodies, contact points, relative velocity.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

/// One contact point, in world units, as seen by the receiving collider.
struct ContactPoint2D {
    /// World position of the point.
    Vec2 point;
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec2 normal;
    /// Distance between the surfaces in world units (negative while they overlap).
    float separation = 0;
};

/// A collision as seen by one of its two colliders. `collider`, `rigidbody`, `gameObject` and
/// `transform` name the OTHER side; `otherCollider` and `otherRigidbody` name the receiving side.
/// The object is only valid during the callback.
class Collision2D {
public:
    /// The other collider.
    Collider2D* collider = nullptr;
    /// The receiving collider.
    Collider2D* otherCollider = nullptr;
    /// The other collider's rigidbody (null for a collider without one).
    Rigidbody2D* rigidbody = nullptr;
    /// The receiving collider's rigidbody.
    Rigidbody2D* otherRigidbody = nullptr;
    /// The other side's object: its rigidbody's object, else its collider's object.
    GameObject* gameObject = nullptr;
    /// Transform of `gameObject`.
    Transform* transform = nullptr;
    /// Contact points (world units). Enter: where the shapes met; Stay: now; Exit: none.
    std::vector<ContactPoint2D> contacts;
    /// Number of entries in `contacts`.
    int contactCount = 0;
    /// Other body's linear velocity minus the receiving one's, in units per second; for Enter, the
    /// velocities before the step resolved the impact.
    Vec2 relativeVelocity;

    /// Contact `i` (0 <= i < contactCount).
    const ContactPoint2D& GetContact(int i) const { return contacts[size_t(i)]; }
};

}  // namespace engine
