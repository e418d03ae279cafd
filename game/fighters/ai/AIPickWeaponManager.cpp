// The enemy's hands during a weapon fetch.
#include "game/fighters/ai/AIPickWeaponManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Picks a free hand for a weapon and drives it there frame by frame. GoPickNow sets the hand, the
// target and bPicking, which the WaitPick routine then reads; the reach lasts until PickDone or
// the time limit clears bPicking. PickDone also schedules the request for a second weapon, once
// per component.
bool AIPickWeaponManager::CheckAI() const { return Free(0) || Free(1); }

void AIPickWeaponManager::AddAI(AIPickWeapon* AI) {
    for (auto& slot : AIS)
        if (!slot) {
            slot = AI;
            return;
        }
    spdlog::warn("AIPickWeaponManager: {} has two hands already; a third is ignored", gameObject()->name);
}

void AIPickWeaponManager::GoPickNow(engine::Transform* t) {
    if (!t) return;
    if (Free(0) && Free(1)) {
        float d0 = engine::Vec2::Distance(t->Position(), AIS[0]->transform()->Position());
        float d1 = engine::Vec2::Distance(t->Position(), AIS[1]->transform()->Position());
        currentIndex = d1 < d0 ? 1 : 0;
    } else {
        currentIndex = Free(0) ? 0 : 1;
    }
    // With neither hand free, the choice above falls to hand 1 and this check ends the call before
    // a reach starts.
    if (!Free(currentIndex)) return;
    target = t;
    bPicking = true;
    StartCoroutine(WaitPick());
}

engine::Routine AIPickWeaponManager::WaitPick() {
    float timer = 0;
    while (bPicking) {
        timer += engine::Time::deltaTime;
        auto& hand = AIS[size_t(currentIndex)];
        if (hand && target) hand->MoveRotation(target->Position(), kReachSpeed);
        spdlog::debug("AIPickWeaponManager update ???");
        // At 20 units a second for 5 seconds, a reach covers about 100 units at most.
        if (timer >= kReachTime) bPicking = false;
        co_await engine::NextFrame{};
    }
}

void AIPickWeaponManager::PickDone() {
    bPicking = false;
    if (bPickDouble) return;
    // Set before the other hand is tested, so a busy second hand uses up the single request too.
    bPickDouble = true;
    if (Free(1 - currentIndex)) {
        engine::Ref<AIPickWeaponManager> self(this);
        TaskUtil::Schedule(
            this,
            [self] {
                if (self) self->CallDouble();
            },
            kDoubleDelay);
    }
}

void AIPickWeaponManager::CallDouble() { FightHooks::CallPingDoubleWeaponStart(); }

}  // namespace game
