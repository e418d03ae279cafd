// Rigidbody2D: puts an object under the physics simulation (one Box2D body that drives its transform).
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Joint2D;
class PhysicsSystem;
struct ParentCache;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// A simulated body. Its Box2D body exists while the object is active (created in OnEnable, so an object
/// made during a frame joins the simulation only after its Awake/OnEnable) and goes with OnDisable.
/// Colliders on this object or below it (up to another Rigidbody2D) give it its shapes. A kinematic body
/// below another body follows it: each step it is placed where its transform is and given the velocity of
/// the parent body at its point. Under a mirrored ancestor its angle is the one the object is drawn at.
/// Units: world units, seconds of game time, degrees in this API (radians inside Box2D).
class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    /// Dynamic (forces), kinematic (moved by velocity only) or static. Switching keeps the mass set here.
    RigidbodyType2D BodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    /// Mass in kilograms. Unless UseAutoMass is on it is explicit: fixture and type changes keep it.
    float Mass() const;
    void SetMass(float kilograms);
    /// When true the mass comes from the colliders' areas times their densities.
    bool UseAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    /// Centre of mass in the body's local frame (world units, unscaled).
    Vec2 CenterOfMass() const;
    /// Sets an explicit centre of mass (body-local units); it survives collider changes.
    void SetCenterOfMass(Vec2 local);
    /// Centre of mass in world units.
    Vec2 WorldCenterOfMass() const;
    /// Rotational inertia about the centre of mass (kg * units^2). A body with no collider has none.
    float Inertia() const;

    /// Linear damping (Box2D linearDamping, 1/seconds): velocity *= 1 / (1 + dt * drag) each step.
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float perSecond);
    /// Angular damping (Box2D angularDamping, 1/seconds).
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    /// Multiplier of world gravity (negative: the body falls up). Setting it wakes the body.
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// When true the body never turns.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);
    /// When false the body leaves the simulation (no contacts, no motion, its joints idle).
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool value);
    /// Bodies sharing a non-zero group never collide with each other (a fighter's root and limbs).
    int CollisionGroup() const { return group_; }
    void SetCollisionGroup(int group);

    /// Linear velocity of the centre of mass, world units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 unitsPerSecond);
    /// Angular velocity in degrees per second (counter-clockwise).
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// World position of the body origin (the object's position), world units.
    Vec2 Position() const;
    /// Teleports the body (and its transform) to a world position.
    void SetPosition(Vec2 position);
    /// World angle in degrees.
    float Rotation() const;
    /// Teleports the body (and its transform) to a world angle in degrees.
    void SetRotation(float degrees);

    /// Moves the origin to `position` (world units) during the next step through a one-step velocity:
    /// within reach (2 units a step) a free body lands exactly on it (gravity, drag and forces are
    /// compensated for dynamic bodies). Afterwards the velocity it had before is restored, for dynamic
    /// and kinematic bodies alike.
    void MovePosition(Vec2 position);
    /// Turns the body to `degrees` during the next step the same way (reach: 90 degrees a step).
    void MoveRotation(float degrees);

    /// Adds a world-space force (Force: newtons for the next step; Impulse: N*s, applied at once) at the
    /// centre of mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Same with the force given in the body's local axes.
    void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Adds a world-space force at a world point (it also turns the body).
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
    /// Adds a torque (N*m, counter-clockwise; Impulse: N*m*s). Torque is not in degrees.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();

    /// Colliders attached to this body.
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }
    /// The Box2D body (null while the object is inactive). For the engine and tests.
    b2Body* Body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    friend class Joint2D;

    void CreateBody();
    void DestroyBody();
    /// Re-applies the mass settings; Box2D resets mass on type and fixture changes.
    void ApplyMass();
    /// Rebuilds the shapes of every attached collider (scale change) and marks its joints for rebuild.
    void RebuildShapes();
    void MarkJointsDirty();
    void ForEachJoint(void (*f)(Joint2D*));
    b2BodyType B2Type() const;
    void SyncTransformNow();

    PhysicsSystem* sys_ = nullptr;
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    bool explicitCenter_ = false;
    Vec2 center_;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    int group_ = 0;
    Vec2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second, kept while there is no body
    std::vector<Collider2D*> colliders_;

    // Bookkeeping of the physics system.
    int listIndex_ = -1;
    uint64_t syncedVersion_ = ~uint64_t(0);
    Vec2 builtScale_{1, 1};
    int depth_ = 0;
    const Transform* parentSeen_ = nullptr;
    Rigidbody2D* follow_ = nullptr;  // kinematic child: the nearest ancestor body it follows
    bool followResolved_ = false;
    bool leaving_ = false;  // its body was removed (OnDisable); colliders look elsewhere
    bool moveListed_ = false;
    bool movePosition_ = false;
    bool moveRotation_ = false;
    Vec2 moveTarget_;
    float moveAngle_ = 0;  // degrees
    b2Vec2 savedVelocity_{0, 0};
    float savedAngularVelocity_ = 0;  // radians per second
    b2Vec2 pendingForce_{0, 0};       // forces added since the last step (for MovePosition)
    float pendingTorque_ = 0;
};

}  // namespace engine
