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

}  // namespace

void Moverange::Awake() {
    int ground = engine::Layers::NameToLayer("Ground");
    int mask = ground >= 0 ? 1 << ground : 0;
    maskCheckTop = maskCheckBot = mask;
}

bool Moverange::bCheckBot(engine::Vec2 s, engine::Vec2 e) const { return maskCheckBot && SegmentMeets(s, e, maskCheckBot); }

bool Moverange::bCheckTop(engine::Vec2 s, engine::Vec2 e) const { return maskCheckTop && SegmentMeets(s, e, maskCheckTop); }

bool Moverange::SegmentMeets(engine::Vec2 s, engine::Vec2 e, int mask) {
    engine::PhysicsSystem* sys = engine::PhysicsSystem::Get();
    engine::Vec2 d = e - s;
    float length = d.Length();
    if (!sys || !engine::IsFinite(s) || !engine::IsFinite(e) || !(length <= kMaxDirectLength))
        return bool(engine::Physics2D::Linecast(s, e, mask));
    // The cast's own steps: colliders created since the last step count, a segment that starts inside a
    // collider meets it, and the ray runs from s along the unit direction for the length.
    sys->ResolvePending();
    engine::Vec2 dir = d.Normalized();
    const bool triggers = sys->QueriesHitTriggers();
    const bool ray = length > 0 && dir.SqrLength() != 0;
    b2RayCastInput input;
    input.p1 = engine::ToB2(s);
    input.p2 = engine::ToB2(s + dir * length);
    input.maxFraction = 1;
    // Every fixture the physics tree holds (those of enabled bodies), filtered by layer before any shape
    // test; the shape tests are the ones the tree walk makes, so the answer is the same.
    for (b2Body* body = sys->B2World().GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            auto* c = reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
            if (!c || !(mask & (1 << c->gameObject()->layer()))) continue;
            if (!triggers && c->IsTrigger()) continue;
            if (f->TestPoint(input.p1)) return true;
            if (!ray) continue;
            b2RayCastOutput out;
            for (int32 child = 0, n = f->GetShape()->GetChildCount(); child < n; ++child)
                if (f->RayCast(&out, input, child)) return true;
        }
    }
    return false;
}

}  // namespace game
