// Joint life: the stored definition, creating and releasing the Box2D joint, breaking.
#include "engine/physics/Joint2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Measures the joint's definition from the transforms once and builds the Box2D joint from it as
// often as needed. OnEnable registers with the physics system and calls TryCreate; if a body is
// not there yet, the joint is queued for another try. Setters that change the definition go
// through Rebuild. The destructor releases native_ only while sys_ is still the current world's
// physics system, since the Box2D joint belongs to that system's world.
Joint2D::~Joint2D() {
    if (native_ && World::Current() && World::Current()->FindSystem<PhysicsSystem>() == sys_) ReleaseNative(false);
}

void Joint2D::OnEnable() {
    sys_ = PhysicsSystem::Get();
    if (!sys_ || broken_) return;
    registered_ = true;
    sys_->AddJoint(this);
    if (!TryCreate()) sys_->QueueJoint(this);
}

void Joint2D::SetBreakForce(float newtons) {
    breakForce_ = newtons;
    if (registered_ && sys_) sys_->NoteBreakable(this);
}

void Joint2D::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    ReleaseNative(false);
    sys_->RemoveJoint(this);
}

bool Joint2D::TryCreate() {
    if (native_) return true;
    if (!registered_ || broken_) return false;
    Rigidbody2D* own = own_.get();
    if (!own || own->gameObject() != gameObject()) own_ = own = GetComponent<Rigidbody2D>();
    if (!own) {
        if (!warnedNoBody_) spdlog::warn("{} on \"{}\" needs a Rigidbody2D on its object; it waits for one", "Joint2D", name());
        warnedNoBody_ = true;
        return false;
    }
    if (!own->body_) return false;
    Rigidbody2D* conn = nullptr;
    // hasConnected_ stays true after the connected body is destroyed, so the joint waits here
    // instead of silently pinning itself to the ground.
    if (hasConnected_) {
        conn = connected_.get();
        if (!conn || !conn->body_) return false;
        if (conn == own) {
            if (!warnedNoBody_) spdlog::warn("Joint2D on \"{}\" is connected to its own body; ignored", name());
            warnedNoBody_ = true;
            return false;
        }
    }
    // The definition is read from the transforms: make sure the bodies stand there too.
    sys_->SyncBody(own);
    sys_->SyncBody(conn);
    const Transform* connT = conn ? conn->transform() : nullptr;
    Affine ownToWorld = transform()->LocalToWorld();
    BodyPose ownPose = PoseOf(transform());
    BodyPose connPose = connT ? PoseOf(connT) : BodyPose{};
    bool mirrored = IsMirrored(ownToWorld);
    Vec2 worldAnchor = ownToWorld.Apply(anchor_);
    if (!anchorDefined_) {
        if (autoConfigure_) connectedAnchor_ = connT ? connT->InverseTransformPoint(worldAnchor) : worldAnchor;
        anchorDefined_ = true;
    }
    if (!angleDefined_) {
        float rest = ownPose.angle - connPose.angle;
        // Own at 30 and connected at 10 degrees give a rest of 20; mirrored, -20 is stored and
        // negated back to 20 for the Box2D frame below. A later rebuild facing the other way
        // passes -20.
        referenceAngle_ = mirrored ? -rest : rest;
        angleDefined_ = true;
    }
    Frame f;
    f.bodyA = conn ? conn->body_ : sys_->GroundBody();
    f.bodyB = own->body_;
    f.localAnchorB = ToB2(WorldToBody(ownPose).Apply(worldAnchor));
    f.localAnchorA = connT ? ToB2(WorldToBody(connPose).Apply(connT->TransformPoint(connectedAnchor_))) : ToB2(connectedAnchor_);
    f.mirrored = mirrored;
    f.referenceAngle = (mirrored ? -referenceAngle_ : referenceAngle_) * kDeg2Rad;
    mirrored_ = mirrored;
    native_ = CreateNative(sys_->B2World(), f);
    if (native_) native_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return native_ != nullptr;
}

void Joint2D::ReleaseNative(bool wait) {
    if (native_) {
        sys_->B2World().DestroyJoint(native_);
        native_ = nullptr;
    }
    if (wait && registered_ && !broken_) sys_->QueueJoint(this);
}

void Joint2D::Rebuild() {
    if (!registered_) return;
    // TryCreate returns at once while native_ is set, so without this release the changed
    // definition would never reach Box2D.
    ReleaseNative(false);
    if (!TryCreate()) sys_->QueueJoint(this);
}

void Joint2D::Break() {
    Ref<Joint2D> self(this);
    GameObject* go = gameObject();
    // The joint lives as long as its object: once it is gone, so is the object's list.
    for (size_t i = 0; self && i < go->Components().size(); ++i)
        if (Component* c = go->Components()[i].get(); c->IsAlive()) c->OnJointBreak2D(this);
    if (!self) return;
    ReleaseNative(false);
    // Keeps TryCreate and OnEnable from making the joint again, whenever the destruction takes
    // effect.
    broken_ = true;
    engine::Destroy(this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    hasConnected_ = body != nullptr;
    // Both are taken afresh from where the bodies stand at the next creation. With automatic
    // configuration off, the connected anchor keeps its numbers but is read in the new body's
    // local units.
    anchorDefined_ = angleDefined_ = false;
    Rebuild();
}

void Joint2D::SetEnableCollision(bool value) {
    if (value == enableCollision_) return;
    enableCollision_ = value;
    Rebuild();
}

void Joint2D::SetAnchor(Vec2 localUnits) {
    if (!IsFinite(localUnits)) return;
    anchor_ = localUnits;
    // Only the connected anchor is measured again; the rest angle stays, so moving the anchor of a
    // bent joint does not shift its zero.
    if (autoConfigure_) anchorDefined_ = false;
    Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 localUnits) {
    if (!IsFinite(localUnits)) return;
    connectedAnchor_ = localUnits;
    autoConfigure_ = false;
    anchorDefined_ = true;
    Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigure_ = value;
    // Turning it off keeps the last computed anchor as a fixed one.
    if (value) anchorDefined_ = false;
    Rebuild();
}

// Box2D stores impulses, and the inverse step time turns them into force: 2 N*s at 50 steps per
// second is 100 N.
Vec2 Joint2D::ReactionForce() const { return native_ ? FromB2(native_->GetReactionForce(sys_->LastInvDt())) : Vec2{}; }

float Joint2D::ReactionTorque() const { return native_ ? native_->GetReactionTorque(sys_->LastInvDt()) : 0.f; }

}  // namespace engine
