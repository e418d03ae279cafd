// The physics step: transform sync, Box2D step, write-back, joint breaks and contact delivery.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.f, std::fabs(a)); }

/// Marks the transform and all its ancestors: a change to any of them moves what hangs below.
void WatchChain(Transform* t) {
    for (; t; t = t->Parent()) t->Watch();
}

}  // namespace

PhysicsSystem::PhysicsSystem() : contacts_(*this), world_(b2Vec2(0, -9.81f)) {
    world_.SetContactListener(&contacts_);
    world_.SetContactFilter(&filter_);
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
    bodies_.reserve(256);
    tracked_.reserve(64);
    joints_.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

PhysicsSystem* PhysicsSystem::Get() {
    World* w = World::Current();
    return w ? &w->GetSystem<PhysicsSystem>() : nullptr;
}

Vec2 PhysicsSystem::Gravity() const { return FromB2(world_.GetGravity()); }

void PhysicsSystem::SetGravity(Vec2 gravity) {
    if (!IsFinite(gravity)) {
        spdlog::warn("Physics2D: gravity ignored (not finite)");
        return;
    }
    world_.SetGravity(ToB2(gravity));
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsSystem::RefilterAll() {
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsSystem::FlushEvents() {
    World* w = World::Current();
    if (inStep_ || !w || w->IsQuitting()) return;
    contacts_.Flush();
}

// Registration ----------------------------------------------------------------

void PhysicsSystem::AddBody(Rigidbody2D* rb) {
    if (rb->listIndex_ >= 0) return;
    rb->listIndex_ = int(bodies_.size());
    bodies_.push_back(rb);
    bodyAdded_ = bodiesChanged_ = true;
    WatchChain(rb->transform());
}

void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
    int index = rb->listIndex_;
    if (index >= 0 && size_t(index) < bodies_.size() && bodies_[size_t(index)] == rb) {
        bodies_[size_t(index)] = bodies_.back();
        bodies_[size_t(index)]->listIndex_ = index;
        bodies_.pop_back();  // the order by depth is restored at the next step
        bodiesChanged_ = true;
    }
    rb->listIndex_ = -1;
    if (rb->moveListed_) {
        moves_.erase(std::remove(moves_.begin(), moves_.end(), rb), moves_.end());
        rb->moveListed_ = rb->movePosition_ = rb->moveRotation_ = false;
    }
    // Kinematic children that followed this body look for their parent again.
    for (Rigidbody2D* other : bodies_)
        if (other->follow_ == rb) {
            other->follow_ = nullptr;
            other->followResolved_ = false;
        }
}

Rigidbody2D* PhysicsSystem::FindRigidbodyFor(const Collider2D* c) const {
    for (const Transform* t = c->transform(); t; t = t->Parent()) {
        for (auto& comp : t->gameObject()->Components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            // A body not made yet (enabled later in the same batch) is waited for; one going away is not.
            if (rb && rb->IsAlive() && !rb->leaving_) return rb;
        }
    }
    return nullptr;
}

void PhysicsSystem::TrackCollider(Collider2D* c) {
    if (c->trackIndex_ >= 0) return;
    c->trackIndex_ = int(tracked_.size());
    tracked_.push_back(c);
    WatchChain(c->transform());
}

void PhysicsSystem::UntrackCollider(Collider2D* c) {
    int index = c->trackIndex_;
    if (index < 0 || size_t(index) >= tracked_.size() || tracked_[size_t(index)] != c) return;
    tracked_[size_t(index)] = tracked_.back();
    tracked_[size_t(index)]->trackIndex_ = index;
    tracked_.pop_back();
    c->trackIndex_ = -1;
}

void PhysicsSystem::QueueReattach(Collider2D* c) {
    if (c->reattachQueued_) return;
    c->reattachQueued_ = true;
    reattach_.emplace_back(c);
}

void PhysicsSystem::QueueMove(Rigidbody2D* rb) {
    if (rb->moveListed_) return;
    rb->moveListed_ = true;
    moves_.push_back(rb);
}

void PhysicsSystem::AddJoint(Joint2D* j) {
    if (j->listIndex_ >= 0) return;
    j->listIndex_ = int(joints_.size());
    joints_.push_back(j);
    NoteBreakable(j);
}

void PhysicsSystem::NoteBreakable(const Joint2D* j) {
    if (j->breakForce_ < std::numeric_limits<float>::infinity()) anyBreakable_ = true;
}

void PhysicsSystem::RemoveJoint(Joint2D* j) {
    int index = j->listIndex_;
    if (index < 0 || size_t(index) >= joints_.size() || joints_[size_t(index)] != j) return;
    joints_[size_t(index)] = joints_.back();
    joints_[size_t(index)]->listIndex_ = index;
    joints_.pop_back();
    j->listIndex_ = -1;
}

void PhysicsSystem::QueueJoint(Joint2D* j) {
    if (j->queued_) return;
    j->queued_ = true;
    pendingJoints_.emplace_back(j);
}

void PhysicsSystem::MarkJointDirty(Joint2D* j) {
    if (j->dirty_) return;
    j->dirty_ = true;
    dirtyJoints_.emplace_back(j);
}

void PhysicsSystem::ResolvePending() {
    if (!reattach_.empty()) {
        auto list = std::move(reattach_);
        reattach_.clear();
        for (auto& r : list) {
            Collider2D* c = r.get();
            if (!c) continue;
            c->reattachQueued_ = false;
            if (c->registered_ && !c->attached_ && !c->body_) c->AttachTo(FindRigidbodyFor(c));
        }
    }
    RetryJoints();
}

void PhysicsSystem::RetryJoints() {
    // A waiting joint waits for a body: nothing changes for it until one is made.
    if (pendingJoints_.empty() || !bodyAdded_ || retryingJoints_) return;
    bodyAdded_ = false;
    retryingJoints_ = true;
    retrying_.swap(pendingJoints_);  // both lists keep their room: a step that waits allocates nothing
    for (auto& r : retrying_) {
        Joint2D* j = r.get();
        if (!j) continue;
        j->queued_ = false;
        if (!j->registered_ || j->native_) continue;
        if (j->TryCreate()) continue;
        if (j->LostConnectedBody())
            spdlog::warn("Joint2D on \"{}\": its connected body was destroyed; it holds nothing until given another", j->name());
        else
            QueueJoint(j);
    }
    retrying_.clear();
    retryingJoints_ = false;
}

// The step --------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    if (!(dt > 0)) return;
    ++stepCount_;
    ResolvePending();
    PushAll();
    ApplyMoves(dt);
    inStep_ = true;
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    inStep_ = false;
    lastInvDt_ = 1 / dt;
    FinishMoves();
    WriteBack();
    CheckJointBreaks();
    contacts_.DispatchAfterStep(stepCount_);
}

void PhysicsSystem::SyncTransforms() {
    ResolvePending();
    PushAll();
}

bool PhysicsSystem::SortBodies() {
    // Depths change only with the bodies or the hierarchy: a step where neither did has nothing to do.
    if (!bodiesChanged_ && hierarchySeen_ == Transform::HierarchyVersion()) return false;
    bodiesChanged_ = false;
    hierarchySeen_ = Transform::HierarchyVersion();
    bool sorted = true;
    int previous = 0;
    for (Collider2D* c : tracked_) WatchChain(c->transform());
    for (Rigidbody2D* rb : bodies_) {
        Transform* parent = rb->transform()->Parent();
        rb->transform()->Watch();
        int depth = 0;
        for (Transform* t = parent; t; t = t->Parent()) {
            t->Watch();
            ++depth;
        }
        if (parent != rb->parentSeen_ || depth != rb->depth_) {
            rb->parentSeen_ = parent;
            rb->depth_ = depth;
            rb->followResolved_ = false;
        }
        if (depth < previous) sorted = false;
        previous = depth;
    }
    if (sorted) return true;
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->listIndex_ = int(i);
    return true;
}

void PhysicsSystem::ResolveFollow(Rigidbody2D* rb) {
    rb->followResolved_ = true;
    rb->follow_ = nullptr;
    if (rb->type_ != RigidbodyType2D::Kinematic) return;
    for (const Transform* t = rb->transform()->Parent(); t; t = t->Parent()) {
        auto* parent = t->gameObject()->GetComponent<Rigidbody2D>();
        if (parent && parent->body_) {
            rb->follow_ = parent;
            return;
        }
    }
}

void PhysicsSystem::PushBody(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    const Transform* t = rb->gameObject()->transform();
    uint64_t version = t->Version();
    if (version != rb->syncedVersion_) {
        rb->syncedVersion_ = version;
        BodyPose pose = PoseOf(t);
        if (IsFinite(pose.position) && std::isfinite(pose.angle)) {
            b2Vec2 p = ToB2(pose.position);
            float angle = pose.angle * kDeg2Rad;
            const b2Vec2& now = body->GetPosition();
            if (!Near(p.x, now.x) || !Near(p.y, now.y) || !Near(angle, body->GetAngle())) {
                body->SetTransform(p, angle);
                if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
            }
        } else {
            Log::WarnOnce("physics-nan:" + rb->name(),
                          "Rigidbody2D \"" + rb->name() + "\": transform is not finite; kept the body where it was");
        }
        Vec2 scale = t->LossyScale();
        if (!(scale == rb->builtScale_)) {
            rb->builtScale_ = scale;
            rb->RebuildShapes();
        }
    }
    if (Rigidbody2D* parent = rb->follow_) {
        // A kinematic child moves with the point of its parent body it sits on.
        const b2Body* pb = parent->body_;
        if (pb) {
            body->SetLinearVelocity(pb->GetLinearVelocityFromWorldPoint(body->GetPosition()));
            body->SetAngularVelocity(pb->GetAngularVelocity());
        }
    }
}

void PhysicsSystem::SyncBody(Rigidbody2D* rb) {
    if (rb && rb->body_) PushBody(rb);
}

void PhysicsSystem::PushCollider(Collider2D* c) {
    uint64_t version = c->transform()->Version();
    if (version == c->syncedVersion_ || !c->body_) return;  // without a body it is built in step when it gets one
    c->syncedVersion_ = version;
    if (c->ownsBody_) {
        BodyPose pose = PoseOf(c->transform());
        if (!IsFinite(pose.position) || !std::isfinite(pose.angle)) return;
        b2Vec2 p = ToB2(pose.position);
        float angle = pose.angle * kDeg2Rad;
        const b2Vec2& now = c->body_->GetPosition();
        if (!Near(p.x, now.x) || !Near(p.y, now.y) || !Near(angle, c->body_->GetAngle())) c->body_->SetTransform(p, angle);
    }
    Affine m = c->ComputeToBody();
    const Affine& b = c->builtToBody_;
    float diff = std::max({std::fabs(m.a - b.a), std::fabs(m.b - b.b), std::fabs(m.c - b.c), std::fabs(m.d - b.d),
                           std::fabs(m.tx - b.tx), std::fabs(m.ty - b.ty)});
    if (diff > 1e-5f) c->Rebuild(true);
}

void PhysicsSystem::PushAll() {
    const bool resorted = SortBodies();
    const uint64_t changes = Transform::WatchedChangeCount();
    if (resorted || changes != settledAt_) {
        followers_.clear();
        for (Rigidbody2D* rb : bodies_) {
            if (!rb->followResolved_) ResolveFollow(rb);
            PushBody(rb);
            if (rb->follow_) followers_.push_back(rb);
        }
        for (size_t i = 0; i < tracked_.size(); ++i) PushCollider(tracked_[i]);
        // Each is in step now, unless a push itself moved a transform.
        settledAt_ = Transform::WatchedChangeCount() == changes ? changes : kUnsettled;
    } else {
        // Every body and collider was in step with its transform and none of those changed since: only the
        // followers move, with the bodies they follow (and each is given its velocity at every step).
        for (Rigidbody2D* rb : followers_) PushBody(rb);
    }
    if (!dirtyJoints_.empty()) {
        auto list = std::move(dirtyJoints_);
        dirtyJoints_.clear();
        for (auto& r : list)
            if (Joint2D* j = r.get()) {
                j->dirty_ = false;
                j->Rebuild();
            }
    }
}

void PhysicsSystem::ApplyMoves(float h) {
    b2Vec2 gravity = world_.GetGravity();
    for (Rigidbody2D* rb : moves_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) {
            rb->movePosition_ = rb->moveRotation_ = false;
            continue;
        }
        rb->savedVelocity_ = b->GetLinearVelocity();
        rb->savedAngularVelocity_ = b->GetAngularVelocity();
        bool dynamic = b->GetType() == b2_dynamicBody;
        float mass = b->GetMass();
        b2Vec2 lc = b->GetLocalCenter();
        float inertia = b->GetInertia() - mass * b2Dot(lc, lc);
        float invMass = dynamic && mass > 0 ? 1 / mass : 0;
        float invInertia = dynamic && inertia > 0 && !b->IsFixedRotation() ? 1 / inertia : 0;
        float linearKeep = dynamic ? 1 + h * b->GetLinearDamping() : 1;  // Box2D divides by this
        float angularKeep = dynamic ? 1 + h * b->GetAngularDamping() : 1;

        // Angle at the end of the step, and the angular velocity that gets there.
        float a0 = b->GetAngle(), a1;
        if (rb->moveRotation_ && !b->IsFixedRotation()) {
            float need = (rb->moveAngle_ * kDeg2Rad - a0) / h;
            b->SetAngularVelocity(need * angularKeep - h * invInertia * rb->pendingTorque_);
            a1 = a0 + h * need;
        } else {
            float w = (b->GetAngularVelocity() + h * invInertia * rb->pendingTorque_) / angularKeep;
            a1 = a0 + h * (b->IsFixedRotation() ? 0 : w);
        }
        if (rb->movePosition_) {
            // Box2D moves the centre of mass; aim it where the origin lands on the target at angle a1.
            b2Vec2 target = ToB2(rb->moveTarget_) + b2Mul(b2Rot(a1), lc);
            b2Vec2 need = (1 / h) * (target - b->GetWorldCenter());
            b2Vec2 pull = dynamic ? b->GetGravityScale() * gravity + invMass * rb->pendingForce_ : b2Vec2(0, 0);
            b->SetLinearVelocity(linearKeep * need - h * pull);
        }
        b->SetAwake(true);
    }
}

void PhysicsSystem::FinishMoves() {
    for (Rigidbody2D* rb : moves_) {
        if (b2Body* b = rb->body_) {
            if (rb->movePosition_) b->SetLinearVelocity(rb->savedVelocity_);
            if (rb->moveRotation_) b->SetAngularVelocity(rb->savedAngularVelocity_);
        }
        rb->moveListed_ = rb->movePosition_ = rb->moveRotation_ = false;
    }
    moves_.clear();
}

void PhysicsSystem::WriteBack() {
    ParentCache cache;
    // A settled world has every transform in step with its body until the first write below (the followers
    // were pushed just before the step).
    const uint64_t start = Transform::WatchedChangeCount();
    const bool settled = start == settledAt_;
    bool inStep = settled;
    for (Rigidbody2D* rb : bodies_) {
        // The forces added for this step are spent (here rather than in a pass of its own over the bodies).
        rb->pendingForce_.SetZero();
        rb->pendingTorque_ = 0;
        if (rb->follow_) continue;
        b2Body* b = rb->body_;
        const bool isStatic = b->GetType() == b2_staticBody;
        Transform* t = rb->gameObject()->transform();
        if (isStatic || !b->IsAwake() || !b->IsEnabled()) {
            // A resting body is written only when its parent's write moved its transform off it; a static one
            // is never written, it is pushed back where its transform went at the next step.
            if ((settled && Transform::WatchedChangeCount() == start) || t->Version() == rb->syncedVersion_) continue;
            if (isStatic) {
                inStep = false;
                continue;
            }
        }
        SetPose(t, FromB2(b->GetPosition()), b->GetAngle() * kRad2Deg, cache);
        rb->syncedVersion_ = Transform::ChangeCount();  // the write made it the newest transform
    }
    // Colliders below a body moved with it; that is not a change to push.
    const bool moved = Transform::WatchedChangeCount() != start;
    if (moved || !settled)
        for (Collider2D* c : tracked_) {
            if (!c->ownsBody_)
                c->syncedVersion_ = c->transform()->Version();
            else if (c->body_ && c->transform()->Version() != c->syncedVersion_)
                inStep = false;
        }
    // Bodies come after their ancestors, so nothing written later moved one already looked at.
    settledAt_ = inStep ? Transform::WatchedChangeCount() : kUnsettled;
}

void PhysicsSystem::CheckJointBreaks() {
    if (!anyBreakable_) return;  // no joint here was ever given a breaking force
    for (Joint2D* j : joints_) {
        if (!j->native_ || !(j->breakForce_ < std::numeric_limits<float>::infinity())) continue;
        if (j->native_->GetReactionForce(lastInvDt_).Length() > j->breakForce_) broken_.emplace_back(j);
    }
    if (broken_.empty()) return;
    auto list = std::move(broken_);
    broken_.clear();
    for (auto& r : list)
        if (Joint2D* j = r.get(); j && j->native_) j->Break();
}

}  // namespace engine
