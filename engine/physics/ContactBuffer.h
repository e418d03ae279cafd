// Contact bookkeeping: Box2D begin/end contacts collected per collider pair, delivered after the step.
#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class PhysicsSystem;

/// The contact listener. Box2D reports fixture contacts while the world is locked; this counts them per
/// logical collider pair (a capsule's three fixtures are one collider) and queues Enter/Exit, which are
/// delivered after the step together with Stay for every pair still touching. Shapes rebuilt in place
/// (scale, size or body type changes) keep their pairs: no Exit/Enter unless the contact really ends.
class ContactBuffer final : public b2ContactListener {
public:
    explicit ContactBuffer(PhysicsSystem& system) : system_(system) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// After a step: closes rebuilt pairs that did not touch again, then delivers Enter, Stay and Exit.
    void DispatchAfterStep(uint64_t step);
    /// Delivers the queued Enter/Exit now (no Stay); does nothing while a delivery is running.
    void Flush() { Deliver(false, 0); }
    /// Closes every pair of this collider, queueing its Exit events (the collider leaves).
    void EndPairsOf(Collider2D* collider);
    /// Number of collider pairs touching now.
    int TouchingPairCount() const;

private:
    enum class Kind : uint8_t { Enter, Stay, Exit };
    // What the walk over the open pairs reads comes first, in one cache line.
    struct alignas(64) Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        // The objects that hear each side: the collider's, and its body's (the collider's again without one).
        // Both stay as they are while the pair is open: a collider that changes bodies closes its pairs.
        std::array<GameObject*, 4> hearing{};
        uint64_t began = 0;
        bool live = false;
        bool trigger = false;
        bool orphan = false;  // shapes rebuilt, waiting to touch again
        bool enterPending = false;
        int count = 0;  // touching fixture contacts
        Ref<Collider2D> refA, refB;
        std::array<b2Contact*, 9> contacts{};
        int contactCount = 0;
        // Where the pair first touched, normals from a to b, and velocity of b minus a then.
        std::array<ContactPoint2D, 8> points{};
        int pointCount = 0;
        Vec2 relativeVelocity;
    };
    struct Event {
        Kind kind;
        int slot;
    };

    int Find(const Collider2D* a, const Collider2D* b) const;
    int Open(Collider2D* a, Collider2D* b);
    void Close(int slot);
    void Snapshot(Pair& p, b2Contact* contact, bool aIsFixtureA);
    void Deliver(bool withStay, uint64_t step);
    void RunEvents();
    void Send(int slot, Kind kind);
    void SendSide(int slot, bool selfIsA, Kind kind);
    void Fill(const Pair& p, bool selfIsA, Kind kind);
    static void Call(Component* c, Kind kind, bool trigger, const Collision2D& col, Collider2D* other);

    PhysicsSystem& system_;
    std::vector<Pair> pairs_;
    std::vector<int> free_, freeLater_, orphans_;
    // The slots of the open pairs, ascending (the order Stay is delivered in); a slot closed meanwhile
    // leaves when it is freed, at the end of a delivery.
    std::vector<int> liveSlots_;
    std::vector<Event> events_;
    Collision2D scratch_;
    bool delivering_ = false;
};

}  // namespace engine
