// Pose conversion between transforms and Box2D bodies.
#include "engine/physics/BodyPose.h"

namespace engine {
namespace {

// Angle in degrees of a mirrored frame: the direction of its y axis, minus 90.
float MirroredAngle(const Affine& m) { return std::atan2(-m.c, m.d) * kRad2Deg; }

void FillCache(const Transform* parent, ParentCache& c) {
    c.parent = parent;
    c.version = parent->Version();
    c.toWorld = parent->LocalToWorld();
    c.toLocal = c.toWorld.Inverse();
    c.mirrored = IsMirrored(c.toWorld);
    c.angle = c.mirrored ? MirroredAngle(c.toWorld) : PoseOf(parent).angle;
}

}  // namespace

BodyPose PoseOf(const Transform* t) {
    const Transform* parent = t->Parent();
    if (!parent) return {t->LocalPosition(), t->LocalRotation()};
    // What FillCache gives, less the inverse matrix, which only writing needs.
    Affine toWorld = parent->LocalToWorld();
    bool mirrored = IsMirrored(toWorld);
    float angle = mirrored ? MirroredAngle(toWorld) : PoseOf(parent).angle;
    Vec2 p = toWorld.Apply(t->LocalPosition());
    float a = mirrored ? angle - t->LocalRotation() : angle + t->LocalRotation();
    return {p, a};
}

void SetPose(Transform* t, Vec2 position, float angle, ParentCache* cache) {
    const Transform* parent = t->Parent();
    if (!parent) {
        t->SetLocalPosition(position);
        t->SetLocalRotation(angle);
        return;
    }
    ParentCache local;
    ParentCache& c = cache ? *cache : local;
    if (c.parent != parent || c.version != parent->Version()) FillCache(parent, c);
    t->SetLocalPosition(c.toLocal.Apply(position));
    t->SetLocalRotation(c.mirrored ? c.angle - angle : angle - c.angle);
}

Affine WorldToBody(const BodyPose& pose) {
    float r = -pose.angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Affine m{cs, sn, -sn, cs, 0, 0};
    Vec2 t = m.ApplyVector(pose.position);
    m.tx = -t.x;
    m.ty = -t.y;
    return m;
}

}  // namespace engine
