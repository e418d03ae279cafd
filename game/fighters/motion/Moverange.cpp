// Floor and ceiling casts.
#include "game/fighters/motion/Moverange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace game {

namespace {

// Longer segments (and anything not finite) take the physics query itself, with its clamping and warnings.
constexpr float kMaxDirectLength = 1000;
// How far (world units) a fixture's box must be from the segment's for the shape tests to be left out: far
// above the rounding of those tests, so leaving them out never changes an answer.
constexpr float kBoxMargin = 1e-3f;

// The cast's own steps, once the query is known to run here: a segment that starts inside a collider meets
// it, and the ray runs from s along the unit direction for the length.
struct Segment {
    b2RayCastInput input;
    b2AABB box;  // around the segment, with the margin
    bool ray;
    bool triggers;

    Segment(engine::PhysicsSystem& sys, engine::Vec2 s, engine::Vec2 e) {
        engine::Vec2 d = e - s;
        float length = d.Length();
        engine::Vec2 dir = d.Normalized();
        triggers = sys.QueriesHitTriggers();
        ray = length > 0 && dir.SqrLength() != 0;
        input.p1 = engine::ToB2(s);
        input.p2 = engine::ToB2(s + dir * length);
        input.maxFraction = 1;
        box.lowerBound = b2Min(input.p1, input.p2) - b2Vec2(kBoxMargin, kBoxMargin);
        box.upperBound = b2Max(input.p1, input.p2) + b2Vec2(kBoxMargin, kBoxMargin);
    }

    // The shape tests the tree walk makes, for one fixture already known to be on the mask.
    bool Meets(b2Fixture* f, const engine::Collider2D* c) const {
        if (!triggers && c->IsTrigger()) return false;
        if (f->TestPoint(input.p1)) return true;
        if (!ray) return false;
        b2RayCastOutput out;
        for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n; ++child)
            if (f->RayCast(&out, input, child)) return true;
        return false;
    }

    // The same answer for a fixture of an enabled body, without the shape tests where its box (kept by the
    // physics for the body's latest pose) is clear of the segment's: neither test can meet it there.
    bool MeetsBoxFirst(b2Fixture* f, const engine::Collider2D* c) const {
        bool near = false;
        for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n && !near; ++child)
            near = b2TestOverlap(f->GetAABB(child), box);
        return near && Meets(f, c);
    }
};

// Where the direct test applies (a physics service, finite points, a segment of sane length).
engine::PhysicsSystem* DirectSystem(engine::Vec2 s, engine::Vec2 e) {
    engine::PhysicsSystem* sys = engine::PhysicsSystem::Get();
    if (!sys || !engine::IsFinite(s) || !engine::IsFinite(e) || !((e - s).Length() <= kMaxDirectLength)) return nullptr;
    // As the cast does: colliders created since the last step count.
    sys->ResolvePending();
    return sys;
}

const engine::Collider2D* OnMask(b2Fixture* f, int mask) {
    auto* c = reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
    return c && (mask & (1 << c->gameObject()->layer())) ? c : nullptr;
}

}  // namespace

void Moverange::Awake() {
    int ground = engine::Layers::NameToLayer("Ground");
    int mask = ground >= 0 ? 1 << ground : 0;
    maskCheckTop = maskCheckBot = mask;
}

bool Moverange::bCheckBot(engine::Vec2 s, engine::Vec2 e) const { return maskCheckBot && Meets(s, e, maskCheckBot); }

bool Moverange::bCheckTop(engine::Vec2 s, engine::Vec2 e) const { return maskCheckTop && Meets(s, e, maskCheckTop); }

bool Moverange::Meets(engine::Vec2 s, engine::Vec2 e, int mask) const {
    engine::PhysicsSystem* sys = DirectSystem(s, e);
    if (!sys) return bool(engine::Physics2D::Linecast(s, e, mask));
    // The fixtures on the mask, of every body: which bodies are enabled, which colliders are triggers and
    // where everything is are read at each cast; only the set of fixtures and their layers is kept.
    if (candidatesOf_ != sys || candidatesRevision_ != sys->FixtureRevision() || candidatesMask_ != mask) {
        candidates_.clear();
        for (b2Body* body = sys->B2World().GetBodyList(); body; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                if (auto* c = OnMask(f, mask)) candidates_.push_back({f, c});
        candidatesOf_ = sys;
        candidatesRevision_ = sys->FixtureRevision();
        candidatesMask_ = mask;
    }
    const Segment seg(*sys, s, e);
    for (const Candidate& k : candidates_)
        if (k.fixture->GetBody()->IsEnabled() && seg.MeetsBoxFirst(k.fixture, k.collider)) return true;
    return false;
}

}  // namespace game
