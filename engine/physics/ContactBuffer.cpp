// Contact pairs per collider, their Enter/Stay/Exit events and delivery to components.
#include "engine/physics/ContactBuffer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

void RemoveSlot(std::vector<int>& list, int slot) {
    auto it = std::find(list.begin(), list.end(), slot);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

/// The ContactBit of a delivery of `kind`.
uint8_t BitOf(int kind, bool trigger) {
    return detail::ContactBit(detail::ContactCallback(kind + (trigger ? int(detail::ContactCallback::TriggerEnter) : 0)));
}

/// Whether a component of the objects that hear a collider's contacts (its own, its body's) listens to the
/// callback: without one a delivery calls only empty callbacks, and is left out with its contact points.
bool Hears(const Collider2D* c, uint8_t bit) {
    uint8_t bits = c->gameObject()->ContactCallbacks();
    if (const Rigidbody2D* rb = c->AttachedRigidbody()) bits |= rb->gameObject()->ContactCallbacks();
    return (bits & bit) != 0;
}

GameObject* BodyObjectOf(const Collider2D* c) {
    const Rigidbody2D* rb = c->AttachedRigidbody();
    return rb ? rb->gameObject() : c->gameObject();
}

}  // namespace

int ContactBuffer::Find(const Collider2D* a, const Collider2D* b) const {
    const Collider2D* shorter = a->pairSlots_.size() <= b->pairSlots_.size() ? a : b;
    const Collider2D* other = shorter == a ? b : a;
    for (int s : shorter->pairSlots_) {
        const Pair& p = pairs_[size_t(s)];
        if (p.a == other || p.b == other) return s;
    }
    return -1;
}

int ContactBuffer::Open(Collider2D* a, Collider2D* b) {
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = int(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[size_t(slot)];
    p.a = a;
    p.b = b;
    p.hearing = {a->gameObject(), BodyObjectOf(a), b->gameObject(), BodyObjectOf(b)};
    p.refA = Ref<Collider2D>(a);
    p.refB = Ref<Collider2D>(b);
    p.count = 0;
    p.live = true;
    p.trigger = a->isTrigger_ || b->isTrigger_;
    p.orphan = false;
    p.enterPending = true;
    p.began = system_.StepCount();
    p.contactCount = 0;
    p.pointCount = 0;
    p.relativeVelocity = {};
    a->pairSlots_.push_back(slot);
    b->pairSlots_.push_back(slot);
    liveSlots_.insert(std::lower_bound(liveSlots_.begin(), liveSlots_.end(), slot), slot);
    events_.push_back({Kind::Enter, slot});
    return slot;
}

void ContactBuffer::Close(int slot) {
    Pair& p = pairs_[size_t(slot)];
    if (!p.live) return;
    p.live = false;
    p.orphan = false;
    p.contactCount = 0;
    p.count = 0;
    RemoveSlot(p.a->pairSlots_, slot);
    RemoveSlot(p.b->pairSlots_, slot);
    events_.push_back({Kind::Exit, slot});
    freeLater_.push_back(slot);
}

void ContactBuffer::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    int slot = Find(a, b);
    if (slot < 0) slot = Open(a, b);
    Pair& p = pairs_[size_t(slot)];
    if (p.contactCount < int(p.contacts.size())) p.contacts[size_t(p.contactCount++)] = contact;
    ++p.count;
    p.orphan = false;
    if (p.enterPending && !p.trigger) Snapshot(p, contact, a == p.a);
}

void ContactBuffer::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    int slot = Find(a, b);
    if (slot < 0) return;
    Pair& p = pairs_[size_t(slot)];
    for (int i = 0; i < p.contactCount; ++i) {
        if (p.contacts[size_t(i)] != contact) continue;
        p.contacts[size_t(i)] = p.contacts[size_t(--p.contactCount)];
        break;
    }
    if (--p.count > 0) return;
    p.count = 0;
    if (a->rebuilding_ || b->rebuilding_) {
        // The shapes are being remade in place; the pair ends only if they do not touch again.
        if (!p.orphan) orphans_.push_back(slot);
        p.orphan = true;
        return;
    }
    Close(slot);
}

void ContactBuffer::Snapshot(Pair& p, b2Contact* contact, bool aIsFixtureA) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    Vec2 normal = FromB2(wm.normal) * (aIsFixtureA ? 1.f : -1.f);
    if (p.pointCount == 0) {
        const b2Body* ba = (aIsFixtureA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
        const b2Body* bb = (aIsFixtureA ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
        p.relativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    }
    for (int i = 0; i < n && p.pointCount < int(p.points.size()); ++i)
        p.points[size_t(p.pointCount++)] = {FromB2(wm.points[i]), normal, wm.separations[i]};
}

void ContactBuffer::EndPairsOf(Collider2D* collider) {
    while (!collider->pairSlots_.empty()) Close(collider->pairSlots_.back());
}

int ContactBuffer::TouchingPairCount() const {
    int n = 0;
    for (int slot : liveSlots_) n += pairs_[size_t(slot)].live ? 1 : 0;
    return n;
}

void ContactBuffer::DispatchAfterStep(uint64_t step) {
    for (int slot : orphans_) {
        Pair& p = pairs_[size_t(slot)];
        if (!p.live || !p.orphan) continue;
        p.orphan = false;
        if (p.count == 0) Close(slot);
    }
    orphans_.clear();
    Deliver(true, step);
}

void ContactBuffer::Deliver(bool withStay, uint64_t step) {
    if (delivering_) return;
    delivering_ = true;
    RunEvents();
    if (withStay) {
        // Only the open pairs, by slot. Callbacks close pairs (the slots stay listed until the end) but do
        // not open any (only a step does); should one, the walk goes on after the slot it was at.
        for (size_t k = 0; k < liveSlots_.size();) {
            const int s = liveSlots_[k++];
            const Pair& p = pairs_[size_t(s)];
            if (!p.live || p.began == step) continue;
            const uint8_t heard = p.hearing[0]->ContactCallbacks() | p.hearing[1]->ContactCallbacks() |
                                  p.hearing[2]->ContactCallbacks() | p.hearing[3]->ContactCallbacks();
            if (!(heard & BitOf(int(Kind::Stay), p.trigger))) continue;
            bool awake = (p.a->body_ && p.a->body_->IsAwake()) || (p.b->body_ && p.b->body_->IsAwake());
            if (!awake) continue;
            Send(s, Kind::Stay);
            if (k > liveSlots_.size() || liveSlots_[k - 1] != s)
                k = size_t(std::upper_bound(liveSlots_.begin(), liveSlots_.end(), s) - liveSlots_.begin());
        }
        RunEvents();
    }
    events_.clear();
    for (int slot : freeLater_) {
        auto it = std::lower_bound(liveSlots_.begin(), liveSlots_.end(), slot);
        if (it != liveSlots_.end() && *it == slot) liveSlots_.erase(it);
    }
    free_.insert(free_.end(), freeLater_.begin(), freeLater_.end());
    freeLater_.clear();
    delivering_ = false;
}

void ContactBuffer::RunEvents() {
    for (size_t k = 0; k < events_.size(); ++k) {
        Event e = events_[k];
        Send(e.slot, e.kind);
        if (e.kind == Kind::Enter) pairs_[size_t(e.slot)].enterPending = false;
    }
    events_.clear();
}

void ContactBuffer::Send(int slot, Kind kind) {
    SendSide(slot, true, kind);
    if (kind == Kind::Stay && !pairs_[size_t(slot)].live) return;
    SendSide(slot, false, kind);
}

void ContactBuffer::SendSide(int slot, bool selfIsA, Kind kind) {
    const Pair& p = pairs_[size_t(slot)];
    const Ref<Collider2D>& selfRef = selfIsA ? p.refA : p.refB;
    const Ref<Collider2D>& otherRef = selfIsA ? p.refB : p.refA;
    // Stay goes to open pairs only, and a collider that goes closes its pairs at once: both sides are
    // there. Enter and Exit may name a collider destroyed since they were queued.
    Collider2D* self = kind == Kind::Stay ? (selfIsA ? p.a : p.b) : selfRef.get();
    Collider2D* other = kind == Kind::Stay ? (selfIsA ? p.b : p.a) : otherRef.get();
    if (!self || !other) return;  // a side that no longer exists gets nothing and is not reported
    bool trigger = p.trigger;
    const uint8_t bit = BitOf(int(kind), trigger);
    if (kind == Kind::Stay) {
        const int side = selfIsA ? 0 : 2;
        if (!((p.hearing[size_t(side)]->ContactCallbacks() | p.hearing[size_t(side + 1)]->ContactCallbacks()) & bit)) return;
    } else if (!Hears(self, bit)) {
        return;
    }
    if (!trigger) Fill(p, selfIsA, kind);
    // The collider's object, then its rigidbody's object when that is another one. Only the components
    // whose class overrides the callback are called: the others' are empty.
    for (int target = 0; target < 2; ++target) {
        GameObject* go = self->gameObject();
        if (target == 1) {
            Rigidbody2D* rb = self->attached_;
            if (!rb || rb->gameObject() == go) break;
            go = rb->gameObject();
        }
        if (!(go->ContactCallbacks() & bit) || !go->activeInHierarchy()) continue;
        // A callback may destroy this object at once (DestroyImmediate): its list goes with it. Only a
        // callback can, so the sides and the receiver are looked at again after each one, and the walk
        // goes on after the called listener wherever components added or destroyed meanwhile put it.
        // The collider's own object cannot go without the collider: only the body's object needs a handle.
        Ref<GameObject> receiver(target == 1 ? go : nullptr);
        const std::vector<GameObject::ContactListener>& listeners = go->ContactListeners();
        for (size_t i = 0; i < listeners.size();) {
            Component* c = listeners[i].component;
            if (!(listeners[i].callbacks & bit) || !c->IsAlive()) {
                ++i;
                continue;
            }
            const uint64_t order = c->AttachOrder();
            Call(c, kind, trigger, scratch_, other);
            if (!selfRef || !otherRef) return;
            if (target == 1 && !receiver) break;
            i = i < listeners.size() && listeners[i].component->AttachOrder() == order ? i + 1 : go->NextContactListener(i, order);
        }
    }
}

void ContactBuffer::Call(Component* c, Kind kind, bool trigger, const Collision2D& col, Collider2D* other) {
    switch (kind) {
        case Kind::Enter:
            trigger ? c->OnTriggerEnter2D(other) : c->OnCollisionEnter2D(col);
            break;
        case Kind::Stay:
            trigger ? c->OnTriggerStay2D(other) : c->OnCollisionStay2D(col);
            break;
        case Kind::Exit:
            trigger ? c->OnTriggerExit2D(other) : c->OnCollisionExit2D(col);
            break;
    }
}

void ContactBuffer::Fill(const Pair& p, bool selfIsA, Kind kind) {
    Collider2D* self = selfIsA ? p.a : p.b;
    Collider2D* other = selfIsA ? p.b : p.a;
    Collision2D& col = scratch_;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = other->attached_;
    col.otherRigidbody = self->attached_;
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    col.transform = col.gameObject->transform();
    col.contacts.clear();
    // Stored normals run from a to b; the receiver's normal points from the other side towards it.
    float toSelf = selfIsA ? -1.f : 1.f;
    if (kind == Kind::Enter) {
        for (int i = 0; i < p.pointCount; ++i) {
            ContactPoint2D cp = p.points[size_t(i)];
            cp.normal = cp.normal * toSelf;
            col.contacts.push_back(cp);
        }
        col.relativeVelocity = p.relativeVelocity * -toSelf;
    } else {
        if (kind == Kind::Stay) {
            for (int i = 0; i < p.contactCount; ++i) {
                b2Contact* c = p.contacts[size_t(i)];
                if (!c->IsTouching()) continue;
                b2WorldManifold wm;
                c->GetWorldManifold(&wm);
                float aToB = ColliderOf(c->GetFixtureA()) == p.a ? 1.f : -1.f;
                Vec2 normal = FromB2(wm.normal) * (aToB * toSelf);
                for (int k = 0; k < c->GetManifold()->pointCount; ++k)
                    col.contacts.push_back({FromB2(wm.points[k]), normal, wm.separations[k]});
            }
        }
        Vec2 vSelf = self->body_ ? FromB2(self->body_->GetLinearVelocity()) : Vec2{};
        Vec2 vOther = other->body_ ? FromB2(other->body_->GetLinearVelocity()) : Vec2{};
        col.relativeVelocity = vOther - vSelf;
    }
    col.contactCount = int(col.contacts.size());
}

}  // namespace engine
