// One fight's seams: the newest is the running fight's until it withdraws or goes.
#include "game/fighters/seams/FightSeams.h"

namespace game {

// Tracks the newest FightSeams through one static pointer, numbers the objects from 1 upwards, and
// routes the hit hooks through that pointer.
FightSeams::FightSeams() : serial_(++next_) { current_ = this; }

FightSeams::~FightSeams() { Withdraw(); }

void FightSeams::Withdraw() {
    // If A and then B are created, destroying A leaves B current. Destroying B leaves null even
    // while A still exists; an earlier object is not restored.
    if (current_ == this) current_ = nullptr;
}

HitHooks* HitHooks::Live() {
    auto* seams = FightSeams::Current();
    return seams ? &seams->hits : nullptr;
}

void HitHooks::CallRegisterUpATK(engine::Component* owner, PercentReceiver r) {
    if (auto* h = Live(); h && h->RegisterUpATK) h->RegisterUpATK(owner, std::move(r));
}

void HitHooks::CallRegisterUpSpeed(PercentReceiver r) {
    if (auto* h = Live(); h && h->RegisterUpSpeed) h->RegisterUpSpeed(std::move(r));
}

bool HitHooks::Powing() {
    auto* h = Live();
    return h && h->bPowing && h->bPowing();
}

bool HitHooks::CallActionLastHit(engine::Transform* target) {
    auto* h = Live();
    // Absent seams, an empty hook and a hook that declines all give false, which callers cannot
    // tell apart.
    return h && h->ActionLastHit && h->ActionLastHit(target);
}

}  // namespace game
