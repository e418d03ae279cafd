// How a Transform maps to a Box2D body pose (origin and angle), mirrored hierarchies included.
#pragma once
#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

/// World pose of a body origin: position in world units, angle in degrees (counter-clockwise).
struct BodyPose {
    Vec2 position;
    float angle = 0;
};

/// The pose physics uses for a transform. Without a mirrored ancestor it is the transform's world
/// position and Rotation() (degrees). Under a mirrored ancestor (negative determinant) the angle is the
/// one the object is drawn at, so that the shapes turn the way the drawing does.
BodyPose PoseOf(const Transform* t);

/// Remembers the last parent matrix, so that writing many siblings in a row costs one matrix each.
struct ParentCache {
    const Transform* parent = nullptr;
    uint64_t version = 0;
    Affine toWorld, toLocal;
    float angle = 0;  // degrees, see PoseOf
    bool mirrored = false;
};

/// Sets the transform so that PoseOf(t) gives this position (world units) and angle (degrees).
void SetPose(Transform* t, Vec2 position, float angle);
/// Fills `cache` for writes below `parent`.
void FillCache(const Transform* parent, ParentCache& cache);
/// The same, keeping the parent's matrices in `cache` for the next write below the same parent.
inline void SetPose(Transform* t, Vec2 position, float angle, ParentCache& c) {
    const Transform* parent = t->Parent();
    if (!parent) {
        t->SetLocalPose(position, angle);
        return;
    }
    if (c.parent != parent || c.version != parent->Version()) FillCache(parent, c);
    t->SetLocalPose(c.toLocal.Apply(position), c.mirrored ? c.angle - angle : angle - c.angle);
}

/// Matrix from world units to the frame of a body at `pose` (rotation and translation only).
Affine WorldToBody(const BodyPose& pose);

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
/// True when the matrix flips orientation (an odd number of negative scales).
inline bool IsMirrored(const Affine& m) { return m.a * m.d - m.b * m.c < 0; }

}  // namespace engine
