// The arm grab of a recovering enemy.
#include "game/fighters/ai/AIthongminhvkl.h"

#include "engine/core/GameObject.h"
#include "game/fighters/ai/AIMovement.h"

namespace game {

// Turns on the attack of the arm nearer the player while the AI recovers, and turns both off
// otherwise. Start turns both arms off and launches the search for the player; Update waits until
// that search has cleared bWarmup.
void AIthongminhvkl::Start() {
    if (armControl_L) armControl_L->Attack(false);
    if (armControl_R) armControl_R->Attack(false);
    aIMovement = GetComponent<AIMovement>();
    StartCoroutine(GetPlayer());
}

engine::Routine AIthongminhvkl::GetPlayer() {
    for (;;) {
        if (player) {
            bWarmup = false;
            co_return;
        }
        if (auto* go = engine::GameObject::FindWithTag("Player")) player = go->transform();
        co_await engine::NextFrame{};
    }
}

void AIthongminhvkl::Update() {
    if (bWarmup || !player || !armControl_L || !armControl_R) return;
    bool grab = aIMovement && aIMovement->toIdle;
    bool left = armControl_L->Distance(player->Position()) <= armControl_R->Distance(player->Position());
    // Both arms are set every frame, so when the player changes sides the former arm lets go; a
    // tie goes to the left.
    armControl_L->Attack(grab && left);
    armControl_R->Attack(grab && !left);
}

}  // namespace game
