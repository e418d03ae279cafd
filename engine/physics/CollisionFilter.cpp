// Contact filtering by layer matrix, collision group and ignored collider pairs.
#include "engine/physics/CollisionFilter.h"

#include "engine/physics/Collider2D.h"

namespace engine {

// A fixture without a collider in its user data is not filtered and collides with everything.
bool CollisionFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    auto* a = reinterpret_cast<const Collider2D*>(fixtureA->GetUserData().pointer);
    auto* b = reinterpret_cast<const Collider2D*>(fixtureB->GetUserData().pointer);
    if (!a || !b) return true;
    return ShouldCollide(a, b);
}

bool CollisionFilter::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    if (a == b) return false;
    if (a->group_ != 0 && a->group_ == b->group_) return false;
    // Reading one row is enough because IgnoreLayerCollision keeps the matrix symmetric. The layer
    // is used as an index unchecked, so it must be 0 to 31.
    if (ignoreLayers_[a->layer_] & (1u << b->layer_)) return false;
    // An ignored pair raises both counts, so a zero on either side skips the set lookup.
    if (a->ignoreCount_ > 0 && b->ignoreCount_ > 0 && ignoredPairs_.count(Key(a, b))) return false;
    return true;
}

// Writes both rows: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5.
bool CollisionFilter::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    if (ignore) {
        ignoreLayers_[a] |= 1u << b;
        ignoreLayers_[b] |= 1u << a;
    } else {
        ignoreLayers_[a] &= ~(1u << b);
        ignoreLayers_[b] &= ~(1u << a);
    }
    return true;
}

bool CollisionFilter::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreLayers_[a] & (1u << b)) != 0;
}

// Inverts the ignore row, so a layer that ignores nothing gives all 32 bits set; a bad layer gives
// 0.
uint32_t CollisionFilter::CollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return ~ignoreLayers_[layer];
}

void CollisionFilter::IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto key = Key(a, b);
    bool had = ignoredPairs_.count(key) > 0;
    // Repeating a request changes nothing, which keeps each ignoreCount_ equal to the number of
    // stored pairs naming that collider.
    if (ignore == had) return;
    int delta = ignore ? 1 : -1;
    if (ignore)
        ignoredPairs_.insert(key);
    else
        ignoredPairs_.erase(key);
    const_cast<Collider2D*>(a)->ignoreCount_ += delta;
    const_cast<Collider2D*>(b)->ignoreCount_ += delta;
}

bool CollisionFilter::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
    return a && b && ignoredPairs_.count(Key(a, b)) > 0;
}

// Key orders a pair by address, so the collider can be either half and the whole set is walked.
// The partner's count is lowered through its pointer, so a collider has to be forgotten before its
// memory is freed.
void CollisionFilter::Forget(const Collider2D* c) {
    if (!c || c->ignoreCount_ == 0) return;
    for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
        if (it->first == c || it->second == c) {
            const Collider2D* other = it->first == c ? it->second : it->first;
            const_cast<Collider2D*>(other)->ignoreCount_--;
            it = ignoredPairs_.erase(it);
        } else {
            ++it;
        }
    }
    const_cast<Collider2D*>(c)->ignoreCount_ = 0;
}

}  // namespace engine
