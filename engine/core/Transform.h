// Position, rotation and scale of a GameObject in its parent's space, and the hierarchy.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Affine 2D matrix: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
                b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
    static Affine TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform final : public Component {
public:
    explicit Transform(GameObject* owner);

    // Local pose (units of the parent's space; rotation in degrees, counter-clockwise).
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p);
    /// Local rotation in degrees.
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    /// Sets the local position and rotation (degrees) at once: one change, not two.
    void SetLocalPose(Vec2 p, float degrees) {
        localPosition_ = p;
        localRotation_ = degrees;
        Touch();
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s);

    // World pose. World rotation is the sum of the rotations up the chain (degrees); scale does not affect it.
    Vec2 Position() const;
    void SetPosition(Vec2 p);
    /// World rotation in degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    /// Product of the scales up the chain (signs included).
    Vec2 LossyScale() const;
    /// Sets position and rotation in world space at once.
    void SetPositionAndRotation(Vec2 p, float degrees);

    /// The world matrix; kept from the last call until this transform or an ancestor changes.
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const { return local.Rotated(Rotation()); }
    /// Unit x axis in world space (rotation only).
    Vec2 Right() const { return Vec2{1, 0}.Rotated(Rotation()); }
    /// Unit y axis in world space (rotation only).
    Vec2 Up() const { return Vec2{0, 1}.Rotated(Rotation()); }
    void Translate(Vec2 worldDelta) { SetPosition(Position() + worldDelta); }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// Reparents; by default keeps the world pose (position, rotation and, approximately, scale).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// Finds a descendant by name, or by a "/"-separated path of child names.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;

    /// Grows whenever this transform or any ancestor changes (for caches such as physics bodies).
    uint64_t Version() const {
        uint64_t v = version_;
        for (auto* p = parent_; p; p = p->parent_) v = v < p->version_ ? p->version_ : v;
        return v;
    }
    /// Grows whenever a transform anywhere leaves its parent or takes another, or changes places among its siblings
    /// (for caches of depths and of drawing order).
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }
    /// The newest Version() of any transform: unchanged, no transform anywhere has changed meanwhile.
    static uint64_t ChangeCount() { return changeCount_; }
    /// Marks this transform as one that a cache outside depends on (the physics bodies below it): from now on
    /// its changes also raise WatchedChangeCount(). The mark stays for the transform's life.
    void Watch() { watched_ = true; }
    bool Watched() const { return watched_; }
    /// The newest Version() of a watched transform: unchanged, no watched transform has changed meanwhile.
    static uint64_t WatchedChangeCount() { return watchedChangeCount_; }

    /// Room for a value a layer above derives from the world pose (the angle physics gives the frame of this
    /// transform's children), with the Version() it was found at: it holds while Version() still gives that.
    struct DerivedPose {
        uint64_t version = ~uint64_t(0);
        float angle = 0;
        bool mirrored = false;
    };
    DerivedPose& Derived() const { return derived_; }

private:
    friend class GameObject;
    friend class World;
    void Touch() {
        version_ = ++changeCount_;
        if (watched_) watchedChangeCount_ = version_;
    }
    void DetachFromParent();

    Vec2 localPosition_{};
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    bool watched_ = false;
    mutable uint64_t worldVersion_ = ~uint64_t(0);  // Version() when world_ was computed
    mutable Affine world_;
    mutable uint64_t localVersion_ = ~uint64_t(0);  // version_ when local_ was computed
    mutable Affine local_;                           // the local pose as a matrix
    mutable DerivedPose derived_;
    const Affine& LocalMatrix() const;
    static inline uint64_t hierarchyVersion_ = 0;
    static inline uint64_t changeCount_ = 0;
    static inline uint64_t watchedChangeCount_ = 0;
};

}  // namespace engine
