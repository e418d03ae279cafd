// Joint2D: the base of the joints between two rigidbodies (hinge, fixed).
#pragma once
#include <box2d/box2d.h>

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody2D;
class PhysicsSystem;

/// A joint between the Rigidbody2D on its own object and `connectedBody` (null: the world). The
/// definition (anchors, rest angle) is taken when the Box2D joint is first made; enabling and disabling
/// destroy and recreate the Box2D joint from it. A joint whose reaction force exceeds breakForce after a
/// step sends OnJointBreak2D to its object's components and is then destroyed.
/// Under a mirrored object (negative determinant of its scale) anchors mirror with the object and the
/// angles of the joint (rest angle, limits, joint angle, motor speed) are negated, so game code sees the
/// same values whichever way the fighter faces.
class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    /// The other body (null: the joint holds to the world).
    Rigidbody2D* ConnectedBody() const { return connected_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    /// Whether the two connected bodies still collide with each other (false by default).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    /// Reaction force (newtons) above which the joint breaks; infinity by default.
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);

    /// Anchor in the own object's local units.
    Vec2 Anchor() const { return anchor_; }
    void SetAnchor(Vec2 localUnits);
    /// Anchor in the connected object's local units (world units without a connected body).
    Vec2 ConnectedAnchor() const { return connectedAnchor_; }
    /// Sets the connected anchor and turns automatic configuration off.
    void SetConnectedAnchor(Vec2 localUnits);
    /// When true (default) the connected anchor is placed where the anchor is when the joint is made.
    bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);

    /// Force (newtons, world axes) the joint applied to hold its own body during the last step.
    Vec2 ReactionForce() const;
    /// Torque (N*m) the joint applied during the last step.
    float ReactionTorque() const;
    /// The Rigidbody2D this joint's object has (null if none).
    Rigidbody2D* AttachedRigidbody() const { return own_.get(); }
    /// The Box2D joint (null while inactive or waiting for its bodies). For the engine and tests.
    b2Joint* Native() const { return native_; }
    /// True while the own object is mirrored and the joint's angles are negated inside Box2D.
    bool Mirrored() const { return mirrored_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint2D() = default;

    /// What a concrete joint needs to make its Box2D joint. Body A is the connected body (or the ground),
    /// body B the own body, so the Box2D joint angle is own rotation minus connected rotation.
    struct Frame {
        b2Body* bodyA = nullptr;
        b2Body* bodyB = nullptr;
        b2Vec2 localAnchorA{0, 0};
        b2Vec2 localAnchorB{0, 0};
        /// Rest angle in radians as Box2D sees it (already negated when mirrored).
        float referenceAngle = 0;
        bool mirrored = false;
    };
    virtual b2Joint* CreateNative(b2World& world, const Frame& frame) = 0;
    /// Fills the fields every Box2D joint definition shares from the frame and this joint's settings.
    template <class Def>
    void FillDef(Def& def, const Frame& f) const {
        def.bodyA = f.bodyA;
        def.bodyB = f.bodyB;
        def.localAnchorA = f.localAnchorA;
        def.localAnchorB = f.localAnchorB;
        def.referenceAngle = f.referenceAngle;
        def.collideConnected = EnableCollision();
    }
    /// Called when either body's mass changed.
    virtual void OnMassChanged() {}
    /// Recreates the Box2D joint (after a change of its definition).
    void Rebuild();
    /// Box2D's joint angle sign for this joint: -1 when mirrored.
    float Sign() const { return mirrored_ ? -1.f : 1.f; }
    /// Rest angle in degrees, in the unmirrored frame.
    float StoredReferenceAngle() const { return referenceAngle_; }

    b2Joint* native_ = nullptr;
    PhysicsSystem* sys_ = nullptr;

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;

    bool TryCreate();
    /// True when the connected body it was given has been destroyed.
    bool LostConnectedBody() const { return hasConnected_ && !connected_; }
    /// Destroys the Box2D joint; with `wait` it is remade when its bodies are back.
    void ReleaseNative(bool wait);
    void Break();

    Ref<Rigidbody2D> own_;
    Ref<Rigidbody2D> connected_;
    bool hasConnected_ = false;
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool anchorDefined_ = false;
    bool angleDefined_ = false;
    float referenceAngle_ = 0;  // degrees, unmirrored frame
    bool mirrored_ = false;
    bool registered_ = false;
    bool broken_ = false;
    bool dirty_ = false;
    bool queued_ = false;  // in the system's list of joints waiting for their bodies
    int listIndex_ = -1;
    bool warnedNoBody_ = false;
};

}  // namespace engine
