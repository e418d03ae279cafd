// The reflex push and its rest.
#include "game/fighters/motion/TriggerAttack.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/fighters/hits/Defeat.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Turns contacts with objects tagged Defence or Semi into single pushes. OnTriggerStay2D filters
// the contact, Push applies the force and sets attacked, and a task scheduled for
// ConfigBase::delayAttack later clears it, so a limb still inside the trigger can cause another
// push after the rest.
void TriggerAttack::Start() { spdlog::info("TriggerAttack: {}", gameObject()->name); }

void TriggerAttack::OnTriggerStay2D(engine::Collider2D* other) {
    if (!other || attacked) return;
    auto* go = other->gameObject();
    if (!go->CompareTag("Defence") && !go->CompareTag("Semi")) return;
    if (FighterDefeated(gameObject())) return;  // a defeated fighter's limbs push at nothing
    Push(go->transform()->Position());
}

void TriggerAttack::Push(engine::Vec2 target) {
    // With a reference point or the body missing, attacked stays false and no rest begins, so the
    // next stay tries again.
    if (!posAT[0] || !posAT[1] || !rg2d) return;
    float d0 = engine::Vec2::Distance(posAT[0]->Position(), target);
    float d1 = engine::Vec2::Distance(posAT[1]->Position(), target);
    // Points at (0, 1) and (0, -1) with the target at (0, 3) give distances 2 and 4: the second is
    // taken and the direction is (0, -1). A tie also takes the second.
    engine::Vec2 taken = d0 > d1 ? posAT[0]->Position() : posAT[1]->Position();
    engine::Vec2 direction = (taken - target).Normalized();
    rg2d->AddRelativeForce(direction * ConfigBase::forceAttack * ratio);
    attacked = true;
    HearStays(false);  // resting: nothing inside the trigger matters until it is over
    engine::Ref<TriggerAttack> self(this);
    TaskUtil::ScheduleWithTimeScale(
        this,
        [self] {
            if (!self) return;
            self->attacked = false;
            self->HearStays(true);
        },
        ConfigBase::delayAttack);
}

}  // namespace game
