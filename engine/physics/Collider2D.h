// Collider2D: the base of the shapes an object collides with (circle, box, capsule).
#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace engine {

class Rigidbody2D;
class PhysicsSystem;

/// Receives the Box2D shapes a collider is made of, in the frame of its body.
class ShapeSink {
public:
    virtual void Add(const b2Shape& shape) = 0;

protected:
    ~ShapeSink() = default;
};

/// A collider attaches to the Rigidbody2D on its object or on the nearest ancestor that has one (found
/// when it is enabled); without one it is static, on a body of its own that follows its transform.
/// Sizes and the offset are in the object's local units: the object's scale (negative included) scales
/// and mirrors them, and a scale change rebuilds the shapes. All of a collider's Box2D shapes count as
/// ONE collider in contact events. Contact events go to every component (disabled behaviours included)
/// of the collider's object and of its rigidbody's object; Stay is not sent while both bodies sleep.
/// Disabling or destroying a collider while it touches something sends the Exit events at once (for a
/// destroyed object: when the deferred destroy runs).
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    /// A trigger overlaps instead of colliding and reports OnTrigger*2D.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    /// Centre of the shape in the object's local units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 localUnits);
    const PhysicsMaterial2D& SharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    /// Density in kg per square unit; only counts when the body uses auto mass.
    float Density() const { return density_; }
    void SetDensity(float kgPerSquareUnit);

    /// The body this collider is attached to (null: static collider).
    Rigidbody2D* AttachedRigidbody() const { return attached_; }
    /// Number of Box2D fixtures this collider has now (a capsule has three).
    int ShapeCount() const { return fixtureCount_; }
    /// Box2D fixture i (0 <= i < ShapeCount()). For the engine and tests.
    b2Fixture* Fixture(int i) const { return fixtures_[size_t(i)]; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChangedInternal() override;

protected:
    Collider2D() = default;
    /// Adds this collider's shapes. `toBody` maps the object's local units to the body's frame.
    virtual void BuildShapes(const Affine& toBody, ShapeSink& sink) const = 0;
    /// Rebuilds the shapes after a size change (contacts carry on without Exit/Enter).
    void ShapesChanged();

    /// Smallest half extent or radius a shape is given, in world units.
    static constexpr float kMinExtent = 0.001f;
    /// Length of a matrix column: the scale along that local axis.
    static float AxisScale(float x, float y) { return std::sqrt(x * x + y * y); }

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    friend class ContactBuffer;
    friend class CollisionFilter;
    friend class Physics2D;

    void AttachTo(Rigidbody2D* rb);
    void Detach();
    void BuildFixtures();
    /// Destroys the fixtures; with `bodyGoing` the body is about to take them with it.
    void DestroyFixtures(bool bodyGoing = false);
    void Rebuild(bool keepContacts);
    void Refilter();
    Affine ComputeToBody() const;

    bool isTrigger_ = false;
    Vec2 offset_;
    PhysicsMaterial2D material_;
    float density_ = 1;

    PhysicsSystem* sys_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* body_ = nullptr;   // the body the fixtures live on
    bool ownsBody_ = false;    // static collider: the body is its own
    bool registered_ = false;  // between OnEnable and OnDisable
    std::array<b2Fixture*, 3> fixtures_{};
    int fixtureCount_ = 0;

    // Filtering and contact bookkeeping.
    int layer_ = 0;
    int group_ = 0;
    int ignoreCount_ = 0;
    bool rebuilding_ = false;
    std::vector<int> pairSlots_;

    // Change tracking (static colliders and colliders below their body's object).
    int trackIndex_ = -1;
    uint64_t syncedVersion_ = 0;
    Affine builtToBody_;
    bool reattachQueued_ = false;
};

}  // namespace engine
