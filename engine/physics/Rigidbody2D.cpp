// Rigidbody2D: the Box2D body's life, its settings, forces and moves.
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// Keeps a body's settings in fields that outlive its Box2D body, so the component can be set up
// before it is enabled and rebuilt after it was disabled. Numeric setters refuse values that are
// not finite, store the rest and forward them to the live body if there is one; CreateBody feeds
// the same fields into a new one. Operations that make Box2D recompute mass are followed by
// ApplyMass, which puts the chosen mass and centre back. Teleports write the transform at once,
// while MovePosition and MoveRotation only leave a target for the next step.
bool Finite(float v, const Rigidbody2D* rb, const char* what) {
    if (std::isfinite(v)) return true;
    spdlog::warn("Rigidbody2D \"{}\": {} ignored (not finite)", rb->name(), what);
    return false;
}
bool Finite(Vec2 v, const Rigidbody2D* rb, const char* what) {
    if (IsFinite(v)) return true;
    spdlog::warn("Rigidbody2D \"{}\": {} ignored (not finite)", rb->name(), what);
    return false;
}

}  // namespace

// The body is touched only if the live World still holds the same physics system. Once that system
// is gone its b2World has freed the body, and body_ dangles.
Rigidbody2D::~Rigidbody2D() {
    // Normally OnDisable has released the body; this covers objects freed without it.
    if (body_ && World::Current() && World::Current()->FindSystem<PhysicsSystem>() == sys_) DestroyBody();
}

void Rigidbody2D::OnEnable() {
    sys_ = PhysicsSystem::Get();
    if (sys_) CreateBody();
}

// A null body_ also covers the case where no physics system was found, so sys_ is valid past the
// check. The flush delivers the Exit events that removing the body queued outside a step.
void Rigidbody2D::OnDisable() {
    if (!body_) return;
    DestroyBody();
    sys_->FlushEvents();
}

b2BodyType Rigidbody2D::B2Type() const {
    switch (type_) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

void Rigidbody2D::CreateBody() {
    BodyPose pose = PoseOf(transform());
    // Box2D asserts on non-finite positions and angles, so a broken transform must not reach the
    // body definition.
    if (!IsFinite(pose.position) || !std::isfinite(pose.angle)) {
        spdlog::warn("Rigidbody2D \"{}\": transform is not finite; body placed at the origin", name());
        pose = {};
    }
    b2BodyDef def;
    def.type = B2Type();
    def.position = ToB2(pose.position);
    def.angle = pose.angle * kDeg2Rad;
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.enabled = simulated_;
    // The back pointer leads from a b2Body to its component; it stays valid because the body is
    // destroyed before the component goes.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = sys_->B2World().CreateBody(&def);
    leaving_ = false;
    // The fixtures made below use this scale, so a later difference means they need rebuilding.
    // The version is recorded too, so that the pose just read does not count as a change by game
    // code.
    builtScale_ = transform()->LossyScale();
    syncedVersion_ = transform()->Version();
    followResolved_ = false;
    sys_->AddBody(this);

    // Colliders that attached while the body was missing, then those below that belonged elsewhere.
    for (Collider2D* c : colliders_) {
        // The body is handed over first, since fixtures can only be made on one. A collider on a
        // child object has its own transform, which can move relative to the body, so it is
        // tracked separately.
        c->body_ = body_;
        c->BuildFixtures();
        if (c->gameObject() != gameObject()) sys_->TrackCollider(c);
    }
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) {
        // Skips colliders that are not registered, those attached in the loop above, and those
        // with a nearer Rigidbody2D. The rest belonged to a body higher up or to none, and change
        // over to this one.
        if (!c->registered_ || c->attached_ == this || sys_->FindRigidbodyFor(c) != this) continue;
        c->Detach();
        c->AttachTo(this);
    }
    // Runs after the last fixture, because adding fixtures makes Box2D recompute the mass. Waiting
    // joints come next, so they are created against a body that already has its final mass.
    ApplyMass();
    sys_->ResolvePending();
    sys_->FlushEvents();
}

void Rigidbody2D::DestroyBody() {
    // Set before anything is taken apart, so that colliders searching for a body pass this one
    // over.
    leaving_ = true;
    // Joints on this body wait until it is back.
    for (b2JointEdge* e = body_->GetJointList(); e;) {
        // The edge is stored inside the joint and dies with it, so the next one is read first. A
        // joint without a Joint2D in its user data has no component to release it and is destroyed
        // directly.
        b2JointEdge* next = e->next;
        if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer))
            j->ReleaseNative(true);
        else
            sys_->B2World().DestroyJoint(e->joint);
        e = next;
    }
    // The list is moved out so that colliders_ is already empty during the teardown, while the
    // local copy still serves the loop that runs after the body is gone.
    auto colliders = std::move(colliders_);
    colliders_.clear();
    for (Collider2D* c : colliders) {
        if (c->trackIndex_ >= 0) sys_->UntrackCollider(c);
        c->DestroyFixtures(true);
        c->body_ = nullptr;
    }
    sys_->RemoveBody(this);
    sys_->B2World().DestroyBody(body_);  // ends its contacts (Exit events are queued)
    body_ = nullptr;
    // Colliders still enabled (only this component went) attach elsewhere at the next step.
    for (Collider2D* c : colliders) {
        c->attached_ = nullptr;
        c->group_ = 0;
        sys_->Contacts().EndPairsOf(c);
        if (c->registered_) sys_->QueueReattach(c);
    }
}

// Only dynamic bodies carry mass in Box2D, so for other types the settings just stay in the
// fields. Each call starts again from the mass of the shapes, so repeated calls do not build on
// each other.
void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (useAutoMass_ && !explicitCenter_) {
        ForEachJoint([](Joint2D* j) { j->OnMassChanged(); });
        return;
    }
    b2MassData md;
    // GetMassData gives the inertia about the body origin, so mass times squared centre distance
    // is taken off to get it about the centre of mass.
    body_->GetMassData(&md);
    float fixtureMass = md.mass;
    // Inertia of the shapes about their own centre of mass, scaled to the chosen mass.
    float central = md.I - fixtureMass * b2Dot(md.center, md.center);
    float m = useAutoMass_ ? fixtureMass : mass_;
    // Example: shapes of mass 2 centred at (1, 0) with I = 5 have 5 - 2 = 3 about their centre. A
    // chosen mass of 4 scales that to 6, and moving back to the origin gives 6 + 4 = 10.
    float inertia = fixtureMass > 0 && central > 0 ? central * (m / fixtureMass) : 0;
    b2Vec2 c = explicitCenter_ ? ToB2(center_) : md.center;
    md.mass = m;
    md.center = c;
    // Box2D subtracts m * |c|^2 again and insists on a positive remainder.
    md.I = inertia > 1e-6f * (1 + m * b2Dot(c, c)) ? inertia + m * b2Dot(c, c) : 0;
    body_->SetMassData(&md);
    ForEachJoint([](Joint2D* j) { j->OnMassChanged(); });
}

// The callback must not destroy the joint it is given, because the next edge is read from it
// afterwards.
void Rigidbody2D::ForEachJoint(void (*f)(Joint2D*)) {
    if (!body_) return;
    for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) f(j);
}

// New fixtures reset the mass, hence ApplyMass after the loop. Joints are only marked here and get
// rebuilt later by the physics system.
void Rigidbody2D::RebuildShapes() {
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Rebuild(true);
    ApplyMass();
    MarkJointsDirty();
}

void Rigidbody2D::MarkJointsDirty() {
    if (!body_) return;
    for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) sys_->MarkJointDirty(j);
}

// The version is read after SetPose has changed the transform; otherwise the next push would take
// this write for a move by game code.
void Rigidbody2D::SyncTransformNow() {
    if (!body_) return;
    SetPose(transform(), FromB2(body_->GetPosition()), body_->GetAngle() * kRad2Deg);
    syncedVersion_ = transform()->Version();
}

// Settings --------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    followResolved_ = false;
    // A type change leaves the transform untouched, so the change count alone would let the next
    // push skip its work.
    if (sys_) sys_->Unsettle();
    if (!body_) return;
    // Box2D drops the body's contacts and resets its mass; the pairs carry on if they touch again.
    for (Collider2D* c : colliders_) c->rebuilding_ = true;
    body_->SetType(B2Type());
    for (Collider2D* c : colliders_) c->rebuilding_ = false;
    // SetType recomputes the mass from the shapes, which would lose an explicit mass on a switch
    // to dynamic.
    ApplyMass();
}

// With automatic mass but no dynamic body there is nothing to measure, and the stored value is
// returned.
float Rigidbody2D::Mass() const {
    if (useAutoMass_ && body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float kilograms) {
    if (!Finite(kilograms, this, "mass")) return;
    // Zero and negative masses take this path too: -3 becomes 0.0001. With automatic mass on, the
    // value is stored but not applied until that is switched off.
    if (kilograms < 1e-4f) {
        spdlog::warn("Rigidbody2D \"{}\": mass {} raised to 0.0001", name(), kilograms);
        kilograms = 1e-4f;
    }
    mass_ = kilograms;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    ApplyMass();
}

Vec2 Rigidbody2D::CenterOfMass() const { return body_ ? FromB2(body_->GetLocalCenter()) : center_; }

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    if (!Finite(local, this, "centre of mass")) return;
    explicitCenter_ = true;
    center_ = local;
    ApplyMass();
}

Vec2 Rigidbody2D::WorldCenterOfMass() const { return body_ ? FromB2(body_->GetWorldCenter()) : PoseOf(transform()).position; }

// GetInertia is about the body origin. With mass 4, centre (1, 0) and a reported 10, the result is
// 10 - 4 = 6.
float Rigidbody2D::Inertia() const {
    if (!body_) return 0;
    b2Vec2 lc = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(lc, lc);
}

void Rigidbody2D::SetLinearDrag(float perSecond) {
    if (!Finite(perSecond, this, "linear drag")) return;
    // Negative damping would speed the body up, so it is clamped to 0.
    linearDrag_ = std::max(0.f, perSecond);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
    if (!Finite(perSecond, this, "angular drag")) return;
    angularDrag_ = std::max(0.f, perSecond);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Finite(scale, this, "gravity scale")) return;
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    body_->SetAwake(true);  // a sleeping body would not notice its gravity changed
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    freezeRotation_ = value;
    if (!body_) return;
    body_->SetFixedRotation(value);  // resets the mass
    ApplyMass();
}

// The body and its fixtures stay in the world. Disabling ends its contacts outside a step, so
// their events are flushed here.
void Rigidbody2D::SetSimulated(bool value) {
    if (value == simulated_) return;
    simulated_ = value;
    if (!body_) return;
    body_->SetEnabled(value);
    if (!value) sys_->FlushEvents();
}

// Each collider holds its own copy of the group, and pairs already touching are judged again only
// after a refilter.
void Rigidbody2D::SetCollisionGroup(int group) {
    group_ = group;
    for (Collider2D* c : colliders_) {
        c->group_ = group;
        c->Refilter();
    }
}

// State -----------------------------------------------------------------------

Vec2 Rigidbody2D::Velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 unitsPerSecond) {
    if (!Finite(unitsPerSecond, this, "velocity")) return;
    velocity_ = unitsPerSecond;
    if (body_) body_->SetLinearVelocity(ToB2(unitsPerSecond));
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond, this, "angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::Position() const { return body_ ? FromB2(body_->GetPosition()) : PoseOf(transform()).position; }

void Rigidbody2D::SetPosition(Vec2 position) {
    if (!Finite(position, this, "position")) return;
    if (!body_) {
        SetPose(transform(), position, PoseOf(transform()).angle);
        return;
    }
    // Only the position changes; the angle is passed back as it was. The transform is written at
    // once, so both sides agree before the next step.
    body_->SetTransform(ToB2(position), body_->GetAngle());
    SyncTransformNow();
}

float Rigidbody2D::Rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : PoseOf(transform()).angle; }

void Rigidbody2D::SetRotation(float degrees) {
    if (!Finite(degrees, this, "rotation")) return;
    if (!body_) {
        SetPose(transform(), PoseOf(transform()).position, degrees);
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    SyncTransformNow();
}

// Nothing moves yet, and a second call before the step replaces the target. Position and rotation
// have separate flags, so both can be pending for one step. Without a body the request is dropped.
void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Finite(position, this, "MovePosition target") || !body_) return;
    moveTarget_ = position;
    movePosition_ = true;
    sys_->QueueMove(this);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Finite(degrees, this, "MoveRotation target") || !body_) return;
    moveAngle_ = degrees;
    moveRotation_ = true;
    sys_->QueueMove(this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || !Finite(force, this, "force")) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
        return;
    }
    body_->ApplyForceToCenter(ToB2(force), true);
    // Box2D applies forces to dynamic bodies only, so only those are summed for the move
    // compensation. Impulses have already changed the velocity and are left out.
    if (body_->GetType() == b2_dynamicBody) pendingForce_ += ToB2(force);
}

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || !Finite(force, this, "force")) return;
    // Only the direction is rotated: at 90 degrees a local (1, 0) becomes a world (0, 1).
    AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
    if (!body_ || !Finite(force, this, "force") || !Finite(position, this, "force position")) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
        return;
    }
    body_->ApplyForce(ToB2(force), ToB2(position), true);
    if (body_->GetType() == b2_dynamicBody) {
        pendingForce_ += ToB2(force);
        // The lever arm runs from the centre of mass: a force of (0, 3) applied 2 units to its
        // right adds a torque of 2 * 3 = 6, counter-clockwise.
        pendingTorque_ += b2Cross(ToB2(position) - body_->GetWorldCenter(), ToB2(force));
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !Finite(torque, this, "torque")) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
        return;
    }
    body_->ApplyTorque(torque, true);
    if (body_->GetType() == b2_dynamicBody) pendingTorque_ += torque;
}

// A component without a body counts as asleep.
bool Rigidbody2D::IsSleeping() const { return !body_ || !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Putting a body to sleep in Box2D also zeroes its velocities and accumulated forces.
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

}  // namespace engine
