// Physics2D: world settings, the layer collision matrix and scene queries (rays, lines, overlaps).
#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

/// Static access to the physics of the live World. Queries see the bodies as of the last step (plus
/// colliders created since); SyncTransforms pushes transforms moved since then. Layer masks select
/// colliders by their object's layer; triggers are reported unless QueriesHitTriggers is off.
class Physics2D {
public:
    static constexpr int kAllLayers = -1;
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// World gravity in units per second squared.
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);
    /// Whether queries report triggers (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Makes layers a and b (0..31) ignore each other, or collide again.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Makes two colliders ignore each other, or collide again (until one is destroyed).
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider2D* a, Collider2D* b);
    /// Pushes transforms changed since the last step into their bodies now.
    static void SyncTransforms();

    /// Closest hit along a ray from `origin` along `direction` (any length) up to `distance` world units.
    /// A ray that starts inside a collider hits it at distance 0.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    /// Every collider along the ray, once each, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                int layerMask = kDefaultRaycastLayers);
    /// Closest hit on the segment from `start` to `end` (world units).
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, int layerMask = kDefaultRaycastLayers);
    /// A collider overlapping the circle (centre and radius in world units), or null.
    static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = kDefaultRaycastLayers);
    /// Every collider overlapping the circle, once each.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask = kDefaultRaycastLayers);
    /// A collider containing the world point, or null.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
