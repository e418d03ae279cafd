// The attacker's landed-hit hand-back.
#include "game/fighters/hits/CacheAttack.h"

namespace game {

void CacheAttack::OnAttack(engine::Vec2 text) {
    hited = true;
    if (onAttack) onAttack(text);
}

}  // namespace game
