// An enemy's two hands as its AI fetches weapons: which hand reaches, the reach's time limit, and the one
// request for the second weapon of a pair.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/fighters/ai/AIPickWeapon.h"

namespace game {

class AIPickWeaponManager : public engine::Behaviour {
public:
    /// Seconds of game time a reach lasts at most; the reach speed (units per second); the delay of the
    /// second-weapon request (seconds of real time).
    static constexpr float kReachTime = 5, kReachSpeed = 20, kDoubleDelay = 0.8f;

    std::array<engine::Ref<AIPickWeapon>, 2> AIS;
    int currentIndex = 0;
    bool bPicking = false;
    engine::Ref<engine::Transform> target;
    bool bPickDouble = false;

    /// True when at least one registered hand is free.
    bool CheckAI() const;
    /// Stores a hand in the first empty slot; a third is ignored (logged).
    void AddAI(AIPickWeapon* AI);
    /// Reaches for `t` with the nearer free hand (hand 0 on a tie).
    void GoPickNow(engine::Transform* t);
    /// Ends the reach; the first time, asks for the second weapon 0.8 s later when the other hand is free.
    void PickDone();
    void CallDouble();

private:
    bool Free(int i) const { return AIS[size_t(i)] && !AIS[size_t(i)]->Busy(); }
    engine::Routine WaitPick();
};

}  // namespace game
