// The weapon pings.
#include "game/combat/weapons/AutoPingWeapon.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

// Wires the weapon's ping callbacks and schedules the first ping for a free weapon. The callbacks
// let CacheWeapon restart or end the repeating loop, and pings go through Post, which drops them
// while the weapon is held. The lambdas hold a Ref and test it, since they may run after this
// component is destroyed.
void AutoPingWeapon::Start() {
    cacheWP = GetComponent<CacheWeapon>();
    engine::Ref<AutoPingWeapon> self(this);
    if (!bPlayer && !(cacheWP && cacheWP->bPicked))
        ScheduleRealtime(kFirstPingSeconds, [self] {
            if (self) self->PingNow();
        });
    if (!cacheWP) return;
    cacheWP->resetPing = [self] {
        if (self) self->ResetPing();
    };
    cacheWP->stopPing = [self] {
        if (self) self->StopPing();
    };
}

void AutoPingWeapon::Post() {
    if (cacheWP && cacheWP->bPicked) return;
    if (auto* hub = Marlok::EventDispatcher::Instance()) hub->PostEvent(EventID::PingWeapon, EventParam(transform()));
}

void AutoPingWeapon::PingNow() { Post(); }

void AutoPingWeapon::PingDoubleWeapon() {
    if (bPlayer || (cacheWP && cacheWP->bPicked)) return;
    Post();
    spdlog::info("PingDoubleWeapon");
}

engine::Routine AutoPingWeapon::delayCheckPingWP() {
    while (true) {
        co_await engine::WaitForSeconds{kLoopSeconds};
        Post();
    }
}

void AutoPingWeapon::ResetPing() {
    // Ending the old loop first keeps a second drop from leaving two running, and restarts the 6 s
    // wait.
    StopPing();
    loop_ = StartCoroutine(delayCheckPingWP());
}

void AutoPingWeapon::StopPing() {
    StopCoroutine(loop_);
    loop_ = {};
}

}  // namespace game
