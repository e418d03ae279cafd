// Game-time spin.
#include "game/shell/uikit/Rotater.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Each frame adds fSpeed times the game-time delta to the local angle; fmod keeps the sum within
// one turn, so 350 plus 20 becomes 10.
void Rotater::Update() {
    auto* t = transform();
    t->SetLocalRotation(std::fmod(t->LocalRotation() + fSpeed * engine::Time::deltaTime, 360.f));
}

}  // namespace game
