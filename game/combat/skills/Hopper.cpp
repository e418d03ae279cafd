// The hop.
#include "game/combat/skills/Hopper.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

// Stores both end points when a hop begins, then lets Update move the object between them, so a
// target that moves later is not followed.
void Hopper::Attack(engine::Transform* t, std::function<void()> cb) {
    if (hopping) {
        spdlog::info("Hopper: already hopping; the new hop is ignored");
        return;
    }
    if (!t) return;
    target = t;
    callback = std::move(cb);
    hopping = true;
    start_ = transform()->Position();
    destination_ = t->Position();
    progress_ = 0;
}

void Hopper::Update() {
    if (!hopping) return;
    if (progress_ <= 1) {
        engine::Vec2 line = engine::Vec2::Lerp(start_, destination_, progress_);
        // The sine is 0 at both ends and 1 at progress 0.5, where the full hopHeight of 1.5 is
        // added.
        transform()->SetPosition(line + engine::Vec2{0, std::sin(progress_ * engine::kPi) * hopHeight});
        // A hop of no length ends on its next frame instead of dividing by zero.
        progress_ = fDuration > 0 ? progress_ + engine::Time::deltaTime / fDuration : 2.f;
        return;
    }
    hopping = false;
    // Emptied before the call, so the callback can start a new hop without losing its callback.
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

}  // namespace game
