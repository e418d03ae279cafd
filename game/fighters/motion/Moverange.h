// The player's floor and ceiling line casts against the layer "Ground".
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Fixture;

namespace engine {
class Collider2D;
class PhysicsSystem;
}  // namespace engine

namespace game {

class Moverange : public engine::Behaviour {
public:
    /// Layer masks of the casts: the layer "Ground" (set when created).
    int maskCheckTop = 0;
    int maskCheckBot = 0;

    /// True when the segment from s to e (world units) meets anything on maskCheckBot.
    bool bCheckBot(engine::Vec2 s, engine::Vec2 e) const;
    /// True when the segment from s to e (world units) meets anything on maskCheckTop.
    bool bCheckTop(engine::Vec2 s, engine::Vec2 e) const;

    void Awake() override;

private:
    /// Whether Physics2D::Linecast(s, e, mask) hits: the same answer, found by testing only the fixtures on
    /// `mask` (kept from one cast to the next, looked for again when a fixture came or went or a collider
    /// changed layer) instead of walking the physics tree, where the casts start among the fighter's own limbs.
    bool Meets(engine::Vec2 s, engine::Vec2 e, int mask) const;

    struct Candidate {
        b2Fixture* fixture;
        const engine::Collider2D* collider;
    };
    mutable std::vector<Candidate> candidates_;
    mutable const engine::PhysicsSystem* candidatesOf_ = nullptr;
    mutable uint64_t candidatesRevision_ = 0;
    mutable int candidatesMask_ = 0;
};

}  // namespace game
