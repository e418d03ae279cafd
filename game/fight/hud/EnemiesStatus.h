// The fight HUD's enemy queue: the slots its rows sit in. Slot 0 shows the enemy now fighting and is drawn in
// front of the others.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class EnemiesStatus : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> tPos;

    /// Slot `id`, or null (logged) when there is no such slot.
    engine::Transform* getT(int id) const;
    /// Puts the slots in reverse order among their siblings: slot 0 last, so it is drawn on top.
    void Start() override;
};

}  // namespace game
