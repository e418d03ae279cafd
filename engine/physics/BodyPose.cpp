// Pose conversion between transforms and Box2D bodies.
#include "engine/physics/BodyPose.h"

namespace engine {
namespace {

// Angle in degrees of a mirrored frame: the direction of its y axis, minus 90.
float MirroredAngle(const Affine& m) { return std::atan2(-m.c, m.d) * kRad2Deg; }

float PoseAngle(const Transform* t);

/// Whether the frame of `t`'s children is mirrored, and the angle PoseOf builds their angles on: the mirrored
/// frame's own angle, else PoseOf(t).angle. Kept on the transform until it or an ancestor changes.
const Transform::DerivedPose& FrameOf(const Transform* t, const Affine& toWorld, uint64_t version) {
    Transform::DerivedPose& d = t->Derived();
    if (d.version != version) {
        const bool mirrored = IsMirrored(toWorld);
        d.angle = mirrored ? MirroredAngle(toWorld) : PoseAngle(t);
        d.mirrored = mirrored;
        d.version = version;
    }
    return d;
}

/// The same without the world matrix at hand: it is worked out only when the kept frame is out of date.
const Transform::DerivedPose& FrameOf(const Transform* t) {
    const uint64_t version = t->Version();
    const Transform::DerivedPose& d = t->Derived();
    if (d.version == version) return d;
    return FrameOf(t, t->LocalToWorld(), version);
}

/// PoseOf(t).angle.
float PoseAngle(const Transform* t) {
    const Transform* parent = t->Parent();
    if (!parent) return t->LocalRotation();
    const Transform::DerivedPose& frame = FrameOf(parent);
    return frame.mirrored ? frame.angle - t->LocalRotation() : frame.angle + t->LocalRotation();
}

}  // namespace

void FillCache(const Transform* parent, ParentCache& c) {
    c.parent = parent;
    c.version = parent->Version();
    c.toWorld = parent->LocalToWorld();
    c.toLocal = c.toWorld.Inverse();
    const Transform::DerivedPose& frame = FrameOf(parent, c.toWorld, c.version);
    c.mirrored = frame.mirrored;
    c.angle = frame.angle;
}

BodyPose PoseOf(const Transform* t) {
    const Transform* parent = t->Parent();
    if (!parent) return {t->LocalPosition(), t->LocalRotation()};
    // What FillCache gives, less the inverse matrix, which only writing needs.
    const uint64_t version = parent->Version();
    const Affine toWorld = parent->LocalToWorld();
    const Transform::DerivedPose& frame = FrameOf(parent, toWorld, version);
    Vec2 p = toWorld.Apply(t->LocalPosition());
    float a = frame.mirrored ? frame.angle - t->LocalRotation() : frame.angle + t->LocalRotation();
    return {p, a};
}

void SetPose(Transform* t, Vec2 position, float angle) {
    ParentCache cache;
    SetPose(t, position, angle, cache);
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
