// Physics2D: settings and scene queries over the Box2D world.
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Box2D needs a finite segment; rays longer than this are cut to it (world units).
constexpr float kMaxCastDistance = 100000.f;

// Null when no World is current, so callers need a fallback for it. The warning is keyed by the
// calling method's name: a query repeated every frame logs once, while a different method still
// gets its own line.
PhysicsSystem* SystemFor(const char* what) {
    PhysicsSystem* sys = PhysicsSystem::Get();
    if (!sys)
        Log::WarnOnce(std::string("physics-noworld:") + what, std::string("Physics2D::") + what + " with no engine running");
    return sys;
}

// The system for a query, with pending attachments done so that new colliders are seen.
PhysicsSystem* QuerySystem(const char* what) {
    PhysicsSystem* sys = SystemFor(what);
    // This attaches waiting colliders but pushes no transforms, so a query by itself moves no
    // existing body to a newly set transform.
    if (sys) sys->ResolvePending();
    return sys;
}

// The filter shared by rays, point tests and circle tests. A layer is one bit of the mask: layer 2
// gives 1 << 2 = 4, which kDefaultRaycastLayers has cleared, so the result is 0 and the fixture is
// refused; a mask of -1 has every bit set.
bool Accepts(const PhysicsSystem& sys, b2Fixture* f, int layerMask) {
    auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
    if (!c || !(layerMask & (1 << c->gameObject()->layer()))) return false;
    return sys.QueriesHitTriggers() || !c->IsTrigger();
}

// No null check here: call it only after Accepts has passed the fixture, because MakeHit
// dereferences the result.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The fraction is relative to the cast length, so 0.25 of a cast of 8 units gives distance 2. The
// length must be finite: an infinite one times fraction 0 would give NaN.
RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, float fraction, float length) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = point;
    hit.normal = normal;
    hit.fraction = fraction;
    hit.distance = fraction * length;
    hit.rigidbody = c->AttachedRigidbody();
    // With a rigidbody the hit names the body's transform, so a hit on a child collider leads to
    // the object that moves.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
    return hit;
}

// Every accepted collider containing the point, once each.
void CollidersAt(PhysicsSystem& sys, Vec2 point, int layerMask, std::vector<Collider2D*>& out, bool firstOnly) {
    struct Query final : b2QueryCallback {
        PhysicsSystem* sys;
        b2Vec2 p;
        int mask;
        bool firstOnly;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            // The tree reports fixtures whose boxes overlap, which is only a candidate list;
            // TestPoint decides on the real shape. Returning true continues the query.
            if (!Accepts(*sys, f, mask) || !f->TestPoint(p)) return true;
            Collider2D* c = ColliderOf(f);
            // One collider can own several fixtures, such as the parts of a capsule, and each is
            // reported separately.
            if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            // With firstOnly the query ends at the first match in tree order, which has no
            // relation to distance.
            return !firstOnly;
        }
    } q;
    q.sys = &sys;
    q.p = ToB2(point);
    q.mask = layerMask;
    q.firstOnly = firstOnly;
    q.out = &out;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    sys.B2World().QueryAABB(&q, box);
}

// Casts from `origin` along unit `dir` for `length`; with `all` every collider, else the nearest.
std::vector<RaycastHit2D> Cast(const char* what, Vec2 origin, Vec2 dir, float length, int layerMask, bool all) {
    std::vector<RaycastHit2D> hits;
    PhysicsSystem* sys = QuerySystem(what);
    if (!sys) return hits;
    // An infinite length is let through because it is the default distance. NaN must stop here,
    // since std::clamp would hand it on unchanged.
    if (!IsFinite(origin) || !IsFinite(dir) || std::isnan(length)) {
        spdlog::warn("Physics2D::{}: origin, direction or distance not finite; no hit", what);
        return hits;
    }
    // Infinity becomes 100000 and a negative length becomes 0, which leaves only the test at the
    // origin. Hit distances use this cut length: fraction 0.00005 means 5 units.
    length = std::clamp(length, 0.f, kMaxCastDistance);
    // Box2D's ray cast does not see shapes the ray starts in: those are hits at distance 0.
    std::vector<Collider2D*> inside;
    CollidersAt(*sys, origin, layerMask, inside, !all);
    // There is no surface point to take a normal from, so the hit faces back along the ray.
    for (Collider2D* c : inside) hits.push_back(MakeHit(c, origin, -dir, 0, length));
    // Nothing can be nearer than distance 0, so a nearest-only cast is finished. A zero-length ray
    // must not go further either: Box2D's tree asserts on it.
    if ((!all && !hits.empty()) || length <= 0 || dir.SqrLength() == 0) return hits;

    struct Ray final : b2RayCastCallback {
        PhysicsSystem* sys;
        int mask;
        bool all;
        float length;
        std::vector<RaycastHit2D>* hits;
        // The return value steers the tree: negative ignores the fixture, 0 ends the cast, and a
        // positive value becomes the new maximum fraction.
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            if (!Accepts(*sys, f, mask)) return -1;
            Collider2D* c = ColliderOf(f);
            // With `all`, the list may already hold hits from the start point. Their fraction is
            // 0, so another part of the same collider met further on never replaces them.
            auto same = std::find_if(hits->begin(), hits->end(), [c](const RaycastHit2D& h) { return h.collider == c; });
            RaycastHit2D hit = MakeHit(c, FromB2(point), FromB2(normal), fraction, length);
            if (!all) {
                if (hits->empty())
                    hits->push_back(hit);
                else if (fraction < hits->front().fraction)
                    hits->front() = hit;
                return fraction;  // clip: only nearer hits from now on
            }
            if (same == hits->end())
                hits->push_back(hit);
            else if (fraction < same->fraction)
                *same = hit;  // a capsule's nearest part
            return 1;
        }
    } ray;
    ray.sys = sys;
    ray.mask = layerMask;
    ray.all = all;
    ray.length = length;
    ray.hits = &hits;
    // b2World::RayCast over the broad-phase tree, but a fixture the mask refuses is passed over before its
    // shape is cast (a hero's floor cast starts among its own limbs): the same visits, the same hits.
    struct Tree {
        const b2BroadPhase* broadPhase;
        Ray* ray;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            if (!Accepts(*ray->sys, fixture, ray->mask)) return -1;
            b2RayCastOutput output;
            // A miss returns the current limit, leaving any earlier clip in force.
            if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            float fraction = output.fraction;
            // Fractions refer to the whole segment even after clipping: from x = 0 to x = 10,
            // fraction 0.3 is x = 3.
            b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            return ray->ReportFixture(fixture, point, output.normal, fraction);
        }
    } tree{&sys->B2World().GetContactManager().m_broadPhase, &ray};
    b2RayCastInput input;
    // The full segment is the unit of fraction, matching the length MakeHit multiplies by.
    input.maxFraction = 1.0f;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + dir * length);
    tree.broadPhase->RayCast(&tree, input);
    // The tree visits fixtures in its own order, so the nearest-first order is made here; being
    // stable, it keeps equal fractions in the order found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return hits;
}

std::vector<Collider2D*> Overlap(const char* what, Vec2 point, float radius, int layerMask, bool firstOnly) {
    std::vector<Collider2D*> out;
    PhysicsSystem* sys = QuerySystem(what);
    if (!sys) return out;
    // Unlike a ray's length, an infinite radius is refused; a radius of 0 is allowed.
    if (!IsFinite(point) || !std::isfinite(radius) || radius < 0) {
        spdlog::warn("Physics2D::{}: bad point or radius; nothing found", what);
        return out;
    }
    struct Query final : b2QueryCallback {
        PhysicsSystem* sys;
        b2CircleShape circle;
        int mask;
        bool firstOnly;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            if (!Accepts(*sys, f, mask)) return true;
            Collider2D* c = ColliderOf(f);
            // Checked before the shape test, so further parts of a collider already found cost
            // nothing.
            if (std::find(out->begin(), out->end(), c) != out->end()) return true;
            // The circle's centre is already in world coordinates, so its own transform must add
            // nothing.
            b2Transform identity;
            identity.SetIdentity();
            if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
            out->push_back(c);
            return !firstOnly;
        }
    } q;
    q.sys = sys;
    q.circle.m_p = ToB2(point);
    q.circle.m_radius = radius;
    q.mask = layerMask;
    q.firstOnly = firstOnly;
    q.out = &out;
    b2AABB box;
    // The box encloses the circle: centre (3, 4) with radius 2 gives (1, 2) to (5, 6). Its corners
    // lie outside the circle, hence the exact test in the callback.
    box.lowerBound = ToB2(point) - b2Vec2(radius, radius);
    box.upperBound = ToB2(point) + b2Vec2(radius, radius);
    sys->B2World().QueryAABB(&q, box);
    return out;
}

}  // namespace

Vec2 Physics2D::Gravity() {
    PhysicsSystem* sys = SystemFor("Gravity");
    // The fallback equals the gravity a new PhysicsSystem starts with.
    return sys ? sys->Gravity() : Vec2{0, -9.81f};
}

void Physics2D::SetGravity(Vec2 gravity) {
    if (PhysicsSystem* sys = SystemFor("SetGravity")) sys->SetGravity(gravity);
}

bool Physics2D::QueriesHitTriggers() {
    PhysicsSystem* sys = SystemFor("QueriesHitTriggers");
    return !sys || sys->QueriesHitTriggers();
}

void Physics2D::SetQueriesHitTriggers(bool value) {
    if (PhysicsSystem* sys = SystemFor("SetQueriesHitTriggers")) sys->SetQueriesHitTriggers(value);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem* sys = SystemFor("IgnoreLayerCollision");
    if (!sys) return;
    if (!sys->Filter().IgnoreLayerCollision(a, b, ignore)) {
        spdlog::warn("Physics2D::IgnoreLayerCollision({}, {}): layers are 0..31; ignored", a, b);
        return;
    }
    // Box2D keeps existing contacts until they are filtered again, so pairs already touching would
    // otherwise go on under the old matrix.
    sys->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* sys = SystemFor("GetIgnoreLayerCollision");
    return sys && sys->Filter().GetIgnoreLayerCollision(a, b);
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    PhysicsSystem* sys = SystemFor("IgnoreCollision");
    if (!sys || !a || !b) return;
    sys->Filter().IgnoreCollision(a, b, ignore);
    // A contact belongs to both colliders, so refiltering one side is enough to reach the pair.
    a->Refilter();
}

bool Physics2D::GetIgnoreCollision(Collider2D* a, Collider2D* b) {
    PhysicsSystem* sys = SystemFor("GetIgnoreCollision");
    return sys && sys->Filter().GetIgnoreCollision(a, b);
}

void Physics2D::SyncTransforms() {
    // Also attaches waiting colliders and rebuilds changed joints, all without advancing the
    // simulation.
    if (PhysicsSystem* sys = SystemFor("SyncTransforms")) sys->SyncTransforms();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    // Cast measures length along a unit direction, so (3, 4) must become (0.6, 0.8) or the ray
    // would reach five times too far.
    auto hits = Cast("Raycast", origin, direction.Normalized(), distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return Cast("RaycastAll", origin, direction.Normalized(), distance, layerMask, true);
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, int layerMask) {
    Vec2 d = end - start;
    // The segment's own length is the distance: from (0, 0) to (6, 8) it is 10, and a hit halfway
    // has fraction 0.5 and distance 5.
    auto hits = Cast("Linecast", start, d.Normalized(), d.Length(), layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
    // Stops at the first match, which need not be the one closest to the centre.
    auto found = Overlap("OverlapCircle", point, radius, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
    return Overlap("OverlapCircleAll", point, radius, layerMask, false);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    std::vector<Collider2D*> out;
    PhysicsSystem* sys = QuerySystem("OverlapPoint");
    // A point that is not finite yields null without a warning, unlike the circle queries.
    if (!sys || !IsFinite(point)) return nullptr;
    CollidersAt(*sys, point, layerMask, out, true);
    return out.empty() ? nullptr : out.front();
}

}  // namespace engine
