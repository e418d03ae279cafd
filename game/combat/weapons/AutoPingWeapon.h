// A weapon's pings: a free weapon calls the enemy AI to it by posting PingWeapon with its transform.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/weapons/WeaponData.h"

namespace game {

class AutoPingWeapon : public engine::Behaviour {
public:
    /// Real seconds after it starts until a new non-player weapon's first ping.
    static constexpr float kFirstPingSeconds = 0.6f;
    /// Game seconds between the pings of a weapon lying free after a drop.
    static constexpr float kLoopSeconds = 6.f;

    engine::Ref<CacheWeapon> cacheWP;
    /// The player's own weapon (or its second copy): no first ping, no pair ping.
    bool bPlayer = false;

    void PingNow();
    void PingDoubleWeapon();
    /// A drop settled: the loop restarts, its first ping 6 s later.
    void ResetPing();
    /// A grip: the loop ends.
    void StopPing();
    void OnDisalbe() { StopAllCoroutines(); }

    void Start() override;

private:
    engine::Routine delayCheckPingWP();
    void Post();
    engine::RoutineHandle loop_;
};

}  // namespace game
