// Collider attachment to bodies, fixture building and rebuilding.
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// sys_ is only compared with the current world's system until the two match, because the system it
// points to may already be gone along with its world.
Collider2D::~Collider2D() {
    // Normally OnDisable has released everything; this covers objects freed without it.
    World* w = World::Current();
    PhysicsSystem* live = w ? w->FindSystem<PhysicsSystem>() : nullptr;
    if (registered_ && live == sys_) Detach();
    // Pairs ignored by game code name this collider even if it never was enabled (an inactive object).
    if (ignoreCount_ > 0 && live) live->Filter().Forget(this);
}

// Without a physics system registered_ stays false, which makes the matching OnDisable a no-op.
// The layer is copied before attaching so that the filter has it as soon as fixtures exist.
void Collider2D::OnEnable() {
    sys_ = PhysicsSystem::Get();
    if (!sys_) return;
    registered_ = true;
    layer_ = gameObject()->layer();
    AttachTo(sys_->FindRigidbodyFor(this));
}

void Collider2D::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    Detach();
    sys_->FlushEvents();
}

void Collider2D::OnDestroy() {
    if (sys_) sys_->Filter().Forget(this);
}

void Collider2D::OnLayerChangedInternal() {
    layer_ = gameObject()->layer();
    if (sys_) sys_->NoteFixturesChanged();
    Refilter();
}

// Joins the rigidbody's list even when its body does not exist yet. With no rigidbody it creates a
// static body at the object's own pose and owns it.
void Collider2D::AttachTo(Rigidbody2D* rb) {
    attached_ = rb;
    group_ = rb ? rb->group_ : 0;
    if (rb) {
        rb->colliders_.push_back(this);
        if (!rb->body_) return;  // built when the body is made
        body_ = rb->body_;
    } else {
        BodyPose pose = PoseOf(transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        // Box2D asserts on a non-finite position or angle, so such values are replaced before the
        // body is created.
        def.position = ToB2(IsFinite(pose.position) ? pose.position : Vec2{});
        def.angle = std::isfinite(pose.angle) ? pose.angle * kDeg2Rad : 0;
        body_ = sys_->B2World().CreateBody(&def);
        ownsBody_ = true;
    }
    BuildFixtures();
    // A collider on the rigidbody's own object is not tracked; one on a static body or on a child
    // object can move relative to what its shapes were built for.
    if (ownsBody_ || rb->gameObject() != gameObject()) sys_->TrackCollider(this);
    if (rb) rb->ApplyMass();
}

// Undoes AttachTo. The rigidbody is kept in a local because attached_ is cleared before the mass
// is worked out again, and that comes last, when this collider has left the list and its fixtures
// are gone.
void Collider2D::Detach() {
    if (trackIndex_ >= 0) sys_->UntrackCollider(this);
    Rigidbody2D* rb = attached_;
    if (rb) {
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    DestroyFixtures();
    attached_ = nullptr;
    body_ = nullptr;
    group_ = 0;
    sys_->Contacts().EndPairsOf(this);
    if (rb && rb->body_) rb->ApplyMass();
}

// Goes from local units to world and then into the body's frame, which has no scale, so the scale
// stays in the result. For an unrotated static collider at (5, 0) with scale 2, local (1, 0) is
// world (7, 0) and body (2, 0).
Affine Collider2D::ComputeToBody() const {
    BodyPose pose = PoseOf(attached_ ? attached_->transform() : transform());
    return WorldToBody(pose) * transform()->LocalToWorld();
}

void Collider2D::BuildFixtures() {
    if (!body_) return;
    struct Sink final : ShapeSink {
        Collider2D* c;
        b2FixtureDef def;
        void Add(const b2Shape& shape) override {
            // Shapes beyond the size of fixtures_ are dropped.
            if (c->fixtureCount_ >= int(c->fixtures_.size())) return;
            def.shape = &shape;
            // CreateFixture clones the shape, so the caller's shape may be a local variable.
            c->fixtures_[size_t(c->fixtureCount_++)] = c->body_->CreateFixture(&def);
        }
    } sink;
    sink.c = this;
    sink.def.friction = material_.friction;
    sink.def.restitution = material_.bounciness;
    sink.def.density = density_;
    sink.def.isSensor = isTrigger_;
    sink.def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // The matrix and the transform version are recorded together as the state these fixtures were
    // built from.
    builtToBody_ = ComputeToBody();
    BuildShapes(builtToBody_, sink);
    syncedVersion_ = transform()->Version();
    if (sys_) sys_->NoteFixturesChanged();
}

// An owned body is destroyed whole and takes its fixtures with it; on a shared body they are
// removed one by one. With bodyGoing no Box2D call is made, only the pointers are cleared.
void Collider2D::DestroyFixtures(bool bodyGoing) {
    if (sys_) sys_->NoteFixturesChanged();
    if (ownsBody_) {
        if (!bodyGoing && body_) sys_->B2World().DestroyBody(body_);
        ownsBody_ = false;
        body_ = nullptr;
    } else if (!bodyGoing && body_) {
        for (int i = 0; i < fixtureCount_; ++i) body_->DestroyFixture(fixtures_[size_t(i)]);
    }
    fixtures_ = {};
    fixtureCount_ = 0;
}

void Collider2D::Rebuild(bool keepContacts) {
    if (!body_) return;
    // Set before the fixtures go, since Box2D reports EndContact from inside DestroyFixture.
    rebuilding_ = keepContacts;
    // DestroyFixtures would not do here: it also destroys an owned body and clears body_, and
    // BuildFixtures would then return without building anything.
    for (int i = 0; i < fixtureCount_; ++i) body_->DestroyFixture(fixtures_[size_t(i)]);
    fixtures_ = {};
    fixtureCount_ = 0;
    BuildFixtures();
    rebuilding_ = false;
    if (attached_) attached_->ApplyMass();
    if (!keepContacts) sys_->FlushEvents();
}

void Collider2D::ShapesChanged() { Rebuild(true); }

void Collider2D::Refilter() {
    for (int i = 0; i < fixtureCount_; ++i) fixtures_[size_t(i)]->Refilter();
}

void Collider2D::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    Rebuild(false);  // a collision becomes an overlap or back: the old pair really ends
}

void Collider2D::SetOffset(Vec2 localUnits) {
    if (!IsFinite(localUnits)) {
        spdlog::warn("Collider2D \"{}\": offset ignored (not finite)", name());
        return;
    }
    offset_ = localUnits;
    ShapesChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    // Existing fixtures are updated in place, so a material change needs no rebuild.
    for (int i = 0; i < fixtureCount_; ++i) {
        fixtures_[size_t(i)]->SetFriction(material.friction);
        fixtures_[size_t(i)]->SetRestitution(material.bounciness);
    }
    if (!body_) return;
    // Contacts mix the two materials when they start; refresh the ones already there.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        auto* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        // The contact list belongs to the whole body, so it also holds contacts of other colliders
        // attached to it.
        if (a != this && b != this) continue;
        c->ResetFriction();
        c->ResetRestitution();
    }
}

void Collider2D::SetDensity(float kgPerSquareUnit) {
    // The negated comparison also rejects NaN, which fails every ordering test; isfinite then
    // rejects infinity.
    if (!(kgPerSquareUnit >= 0) || !std::isfinite(kgPerSquareUnit)) {
        spdlog::warn("Collider2D \"{}\": density {} ignored", name(), kgPerSquareUnit);
        return;
    }
    density_ = kgPerSquareUnit;
    for (int i = 0; i < fixtureCount_; ++i) fixtures_[size_t(i)]->SetDensity(density_);
    // Changing a fixture's density does not update its body's mass in Box2D, so the mass is
    // applied again.
    if (attached_ && attached_->body_) attached_->ApplyMass();
}

}  // namespace engine
