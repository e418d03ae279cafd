// The ragdoll of RagdollSkeleton.h built straight in Box2D, body for body as our physics layer builds it from
// components: what the layer adds to a simulation shows against it (the ragdoll benchmark, the physics tests).
//
// "As our layer builds it" is float for float: floors and walls of our default material, each limb where our
// transform hierarchy puts it (hips + (limb - hips) in float, one ulp off the table's figure for some), the
// shapes made in the order the components make them (a collider is added at its default size, then sized,
// then turned) and the filter set before a shape enters the broad phase. Box2D is chaotic from a resting
// start: a foot one ulp lower falls differently, and shapes that pair up in another order solve in another
// order.
#pragma once
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsMaterial2D.h"
#include "tests/support/RagdollSkeleton.h"

namespace testkit {

inline b2FixtureDef RawFixtureDef(const b2Shape& shape, int16 group = 0) {
    b2FixtureDef def;
    def.density = 1;
    def.friction = engine::PhysicsMaterial2D{}.friction;
    def.shape = &shape;
    def.filter.groupIndex = group;
    return def;
}

/// A shape made and dropped again, as a component does while it is set up: the broad phase reuses its proxy
/// and its tree keeps the mark, which decides the order contacts pair up in.
inline void RawPassingShape(b2Body* body, const b2Shape& shape) {
    b2FixtureDef def = RawFixtureDef(shape);
    body->DestroyFixture(body->CreateFixture(&def));
}

/// A static box centred at `at` (half extents), as a BoxCollider2D without a body makes it.
inline b2Body* RawStaticBox(b2World& w, b2Vec2 at, float hx, float hy) {
    b2BodyDef bd;
    bd.position = at;
    b2Body* body = w.CreateBody(&bd);
    b2PolygonShape unit, box;
    unit.SetAsBox(0.5f, 0.5f);  // a box collider's size before it is set
    RawPassingShape(body, unit);
    box.SetAsBox(hx, hy);
    b2FixtureDef def = RawFixtureDef(box);
    body->CreateFixture(&def);
    return body;
}

/// The capsule as our layer builds it: one convex outline of 8 corners, four on each rounded end.
inline b2PolygonShape RawCapsuleOutline(engine::Vec2 size, bool horizontal) {
    float diameter = horizontal ? size.y : size.x, length = horizontal ? size.x : size.y;
    float r = diameter / 2, half = length / 2 - r, slant = r / std::cos(b2_pi / 6);
    b2Vec2 axis = horizontal ? b2Vec2(1, 0) : b2Vec2(0, 1), side(-axis.y, axis.x);
    b2Vec2 corners[8];
    int n = 0;
    for (float e : {1.f, -1.f}) {
        b2Vec2 end = e * half * axis, out = e * axis, left = e * side;
        corners[n++] = end - r * left;
        corners[n++] = end + (slant * 0.8660254f) * out - (slant * 0.5f) * left;
        corners[n++] = end + (slant * 0.8660254f) * out + (slant * 0.5f) * left;
        corners[n++] = end + r * left;
    }
    b2PolygonShape outline;
    outline.Set(corners, n);
    return outline;
}

inline void RawCapsule(b2Body* body, const LimbDef& s, int16 group) {
    // Added at the collider's default size (0.5 x 1, upright), then sized while still upright (a circle for
    // the lying limbs, whose width is more than their height), then laid down.
    RawPassingShape(body, RawCapsuleOutline({0.5f, 1}, false));
    if (s.horizontal) {
        b2CircleShape round;
        round.m_radius = 0.5f * s.size.x;
        RawPassingShape(body, round);
    }
    b2PolygonShape outline = RawCapsuleOutline(s.size, s.horizontal);
    b2FixtureDef def = RawFixtureDef(outline, group);
    body->CreateFixture(&def);
}

/// One ragdoll with its feet on y = 0 at x = `at.x` (linear drag 1, angular drag 2, the table's masses and
/// hinge limits); `group` > 0 keeps its limbs from colliding with each other. Bodies in the table's order.
inline std::vector<b2Body*> RawRagdoll(b2World& w, b2Vec2 at, int group) {
    b2Vec2 hips = at + b2Vec2(kRagdollLimbs[0].centre.x, kRagdollLimbs[0].centre.y);
    std::vector<b2Body*> bodies;
    for (const LimbDef& s : kRagdollLimbs) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        // Where our hierarchy puts a limb: its place under the hips, added back to the hips.
        bd.position = hips + ((at + b2Vec2(s.centre.x, s.centre.y)) - hips);
        bd.linearDamping = 1;
        bd.angularDamping = 2;
        bd.gravityScale = s.gravityScale;
        b2Body* body = w.CreateBody(&bd);
        RawCapsule(body, s, int16(-group));
        b2MassData md;
        body->GetMassData(&md);
        float central = md.I - md.mass * b2Dot(md.center, md.center);
        float inertia = central * (s.mass / md.mass);
        md.I = inertia + s.mass * b2Dot(md.center, md.center);
        md.mass = s.mass;
        body->SetMassData(&md);
        if (s.parent >= 0) {
            b2RevoluteJointDef jd;
            jd.Initialize(bodies[size_t(s.parent)], body, at + b2Vec2(s.joint.x, s.joint.y));
            jd.enableLimit = true;
            jd.lowerAngle = s.lo * b2_pi / 180;
            jd.upperAngle = s.hi * b2_pi / 180;
            w.CreateJoint(&jd);
        }
        bodies.push_back(body);
    }
    return bodies;
}

}  // namespace testkit
