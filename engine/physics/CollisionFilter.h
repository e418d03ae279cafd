// Which shapes may touch: the 32x32 layer matrix, collision groups and pairs ignored by game code.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <set>
#include <utility>

namespace engine {

class Collider2D;

/// The contact filter of the physics world. Pairs are refused when the layers ignore each other, when
/// both bodies share a non-zero collision group (one fighter), or when the two colliders were told to
/// ignore each other.
class CollisionFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    /// True when colliders of these two collider objects' layers and groups may collide.
    bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;

    /// Sets whether layers a and b (0..31) ignore each other; returns false for a bad layer.
    bool IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Bit i of the result is set when `layer` collides with layer i.
    uint32_t CollisionMask(int layer) const;

    void IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
    /// Drops every ignored pair naming this collider (it is going away).
    void Forget(const Collider2D* c);

private:
    static std::pair<const Collider2D*, const Collider2D*> Key(const Collider2D* a, const Collider2D* b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    uint32_t ignoreLayers_[32] = {};
    std::set<std::pair<const Collider2D*, const Collider2D*>> ignoredPairs_;
};

}  // namespace engine
