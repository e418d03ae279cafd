// The physics service: one Box2D world for every loaded scene, stepped at each fixed step.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactBuffer.h"

namespace engine {

class Rigidbody2D;
class Collider2D;
class Joint2D;

/// Owns the b2World and every Box2D object in it. Each fixed step of dt game seconds (none while the
/// time scale is 0): kinematic children follow their parent; transforms changed by game code are pushed
/// into their bodies (a scale change rebuilds shapes and joints); b2World::Step(dt, 8, 3); body poses
/// are written back into the transforms, parents before children; joints whose reaction force passed
/// their breakForce break; then the contacts buffered during the step are delivered.
class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The physics service of the live World, created on first use; null when no World runs.
    static PhysicsSystem* Get();

    void FixedStep(float dt) override;

    b2World& B2World() { return world_; }
    /// The static body joints without a connected body hang from (the world origin).
    b2Body* GroundBody() const { return ground_; }
    /// World gravity in units per second squared; (0, -9.81) by default.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    /// Whether queries report triggers (true by default).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    CollisionFilter& Filter() { return filter_; }
    ContactBuffer& Contacts() { return contacts_; }

    /// Pushes the transforms changed by game code into their bodies now (the step does it by itself).
    void SyncTransforms();
    /// Attaches colliders left without a body and creates joints that were waiting for theirs.
    void ResolvePending();
    /// Delivers contact events queued outside a step (a collider left while touching).
    void FlushEvents();
    /// Calls Refilter on every fixture (after a layer matrix change).
    void RefilterAll();

    bool InStep() const { return inStep_; }
    /// 1 / dt of the last step (for reaction forces).
    float LastInvDt() const { return lastInvDt_; }
    /// Number of steps run so far.
    uint64_t StepCount() const { return stepCount_; }
    /// Changes whenever a fixture is made or removed or a collider's layer changes (for caches of fixtures).
    uint64_t FixtureRevision() const { return fixtureRevision_; }
    void NoteFixturesChanged() { ++fixtureRevision_; }

    // Bookkeeping used by the components ------------------------------------
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    /// The Rigidbody2D a collider attaches to: on its object or the nearest ancestor, or null.
    Rigidbody2D* FindRigidbodyFor(const Collider2D* c) const;
    void TrackCollider(Collider2D* c);
    void UntrackCollider(Collider2D* c);
    void QueueReattach(Collider2D* c);
    /// Pushes one body's transform into it now if game code changed it.
    void SyncBody(Rigidbody2D* rb);
    void QueueMove(Rigidbody2D* rb);
    /// Something besides a transform changed what the next push has to do (a body's type).
    void Unsettle() { settledAt_ = kUnsettled; }
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);
    /// A joint of this world may break from now on when its breakForce is finite.
    void NoteBreakable(const Joint2D* j);
    void QueueJoint(Joint2D* j);
    void MarkJointDirty(Joint2D* j);

private:
    /// False when neither the bodies nor the hierarchy changed since the last sort.
    bool SortBodies();
    void ResolveFollow(Rigidbody2D* rb);
    void PushBody(Rigidbody2D* rb);
    void PushCollider(Collider2D* c);
    void PushAll();
    void ApplyMoves(float dt);
    void FinishMoves();
    void WriteBack();
    void CheckJointBreaks();
    void RetryJoints();

    // Declared before the world: Box2D keeps pointers to both until it goes.
    CollisionFilter filter_;
    ContactBuffer contacts_;
    b2World world_;
    b2Body* ground_ = nullptr;
    bool queriesHitTriggers_ = true;
    bool inStep_ = false;
    float lastInvDt_ = 50;
    uint64_t stepCount_ = 0;
    uint64_t fixtureRevision_ = 0;

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> tracked_;
    std::vector<Rigidbody2D*> moves_;
    std::vector<Joint2D*> joints_;
    std::vector<Ref<Joint2D>> pendingJoints_, retrying_, dirtyJoints_, broken_;
    bool bodyAdded_ = false;      // since the waiting joints were last tried
    bool bodiesChanged_ = true;   // a body came or went since the last sort
    uint64_t hierarchySeen_ = 0;  // Transform::HierarchyVersion() at the last sort
    bool retryingJoints_ = false;
    // Transform::WatchedChangeCount() when every body and collider was last known to be in step with its
    // transform: while it stays so, a push has nothing to do but give the followers their velocities. Every
    // transform a body or tracked collider hangs from is watched (marked when it is added and after each
    // hierarchy change; a transform reparented meanwhile makes the next push a full one anyway).
    static constexpr uint64_t kUnsettled = ~uint64_t(0);
    uint64_t settledAt_ = kUnsettled;
    std::vector<Rigidbody2D*> followers_;  // the kinematic bodies that follow another, in the order of bodies_
    bool anyBreakable_ = false;  // a joint here has had a finite breakForce: the steps check them all
    std::vector<Ref<Collider2D>> reattach_;
};

}  // namespace engine
