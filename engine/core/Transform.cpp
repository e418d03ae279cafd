// Transform hierarchy and pose arithmetic.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis makes the determinant 0, so there is no inverse; the identity
    // comes back instead, and WorldToLocal then returns points unchanged.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset is undone after the inverted axes are known. With scale 2 and tx 6, r.a is 0.5
    // and r.tx is -3, so world x 6 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    // Scale applies first, then rotation, then translation. At 90 degrees with scale (2, 1), the
    // local point (1, 0) lands at about (0, 2) from t.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform::Transform(GameObject* owner) { gameObject_ = owner; }

void Transform::SetLocalPosition(Vec2 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}
void Transform::SetLocalScale(Vec2 s) {
    localScale_ = s;
    Touch();
}

namespace {
/// The local pose as a matrix, worked out again (out of line: the kept matrix is the common case).
[[gnu::noinline]] void RebuildLocal(Affine& local, Vec2 position, float degrees, Vec2 scale) {
    local = Affine::TRS(position, degrees, scale);
}
}  // namespace

inline const Affine& Transform::LocalMatrix() const {
    // localVersion_ starts at the largest uint64_t while version_ starts at 0, so the first call
    // builds the matrix.
    if (localVersion_ != version_) {
        RebuildLocal(local_, localPosition_, localRotation_, localScale_);
        localVersion_ = version_;
    }
    return local_;
}

Affine Transform::LocalToWorld() const {
    // Every change to this transform or an ancestor, leaving or taking a parent included, raises Version().
    const uint64_t version = Version();
    // Touch() draws every version from one shared counter, so a change anywhere in the chain gives
    // a maximum higher than any seen before; an equal number means the kept matrix still holds.
    if (version == worldVersion_) return world_;
    // The same products in the same order as ever; only each level's own matrix is kept until it changes.
    Affine m = LocalMatrix();
    // Each parent multiplies from the left, so a point passes through the innermost local matrix
    // first and the root's last.
    for (auto* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    world_ = m;
    worldVersion_ = version;
    return m;
}

Vec2 Transform::Position() const {
    // Its own rotation and scale do not move its origin, so only the parent's matrix matters here.
    if (!parent_) return localPosition_;
    return parent_->LocalToWorld().Apply(localPosition_);
}

void Transform::SetPosition(Vec2 p) {
    localPosition_ = parent_ ? parent_->WorldToLocal().Apply(p) : p;
    Touch();
}

float Transform::Rotation() const {
    float r = localRotation_;
    // The sum is not wrapped: 270 under 180 gives 450.
    for (auto* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) {
    localRotation_ = parent_ ? degrees - parent_->Rotation() : degrees;
    Touch();
}

void Transform::SetPositionAndRotation(Vec2 p, float degrees) {
    SetPosition(p);
    SetRotation(degrees);
}

Vec2 Transform::LossyScale() const {
    Vec2 s = localScale_;
    for (auto* p = parent_; p; p = p->parent_) s = Vec2::Scale(s, p->localScale_);
    return s;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    // Removed before the clamp, so the index counts places among the remaining siblings: in A, B,
    // C, moving A to 1 gives B, A, C. SetAsLastSibling's huge index clamps to the end.
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
    ++hierarchyVersion_;  // the drawing order of a UI changed
    Touch();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
    ++hierarchyVersion_;
    Touch();  // its world pose now comes from another chain
}

bool Transform::IsChildOf(const Transform* other) const {
    for (auto* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf starts at the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before detaching, while the old chain is still linked.
    Vec2 wp = Position();
    float wr = Rotation();
    Vec2 ws = LossyScale();
    bool wasActive = gameObject_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    ++hierarchyVersion_;
    if (parent) {
        parent->children_.push_back(this);
        gameObject_->scene_ = parent->gameObject_->scene_;
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec2 ps = parent ? parent->LossyScale() : Vec2{1, 1};
        // World scale 6 under a parent scale of 3 becomes local 2; a parent axis of 0 cannot be
        // divided by, so the world value is stored as it is.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    }
    Touch();
    gameObject_->RefreshActiveInHierarchy(parent ? parent->gameObject_->activeInHierarchy() : true);
    // Comes last because it can run component callbacks, which should see the final parent and
    // pose; it is skipped when the active state did not flip.
    if (wasActive != gameObject_->activeInHierarchy() && World::Current()) World::Current()->OnActiveChanged(gameObject_);
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->gameObject_->name != head) continue;
        if (slash == std::string::npos) return c;
        // When the rest of the path fails under this child, the loop goes on to later siblings of
        // the same name. Each path part is matched against direct children only.
        if (auto* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

}  // namespace engine
