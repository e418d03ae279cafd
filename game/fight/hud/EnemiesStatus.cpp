// The enemy queue's slots.
#include "game/fight/hud/EnemiesStatus.h"

#include "engine/core/Log.h"

namespace game {

engine::Transform* EnemiesStatus::getT(int id) const {
    // The sign is tested before the cast, since a negative id would turn into a huge index.
    if (id >= 0 && size_t(id) < tPos.size())
        if (auto* t = tPos[size_t(id)].get()) return t;
    spdlog::warn("EnemiesStatus: no slot {} in the enemy queue ({} slots)", id, tPos.size());
    return nullptr;
}

void EnemiesStatus::Start() {
    // Testing before the decrement lets the unsigned index reach 0 without wrapping.
    for (size_t i = tPos.size(); i-- > 0;)
        if (auto* t = tPos[i].get()) t->SetAsLastSibling();
}

}  // namespace game
