// The player's timed damage shield: the buff hub's shield receiver on the player's root. While it runs,
// BadLogic.bShield is set (limb hits on the player deal no damage) and the shield visual shows.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class PlayerShield;

class PlayerShieldContact : public engine::Behaviour {
public:
    /// Template of the shield visual.
    std::string path = "Effects/Shield";
    /// The root's first child: the visual is placed at its local position.
    engine::Ref<engine::Transform> tBody;
    engine::Ref<PlayerShield> pShield;
    /// A shield is running.
    bool bActive = false;

    /// Starts a shield for `duration` seconds of game time; a running shield is neither extended nor restarted.
    void ActiveShield(float duration);

    void Start() override;

private:
    void CreateShield();
    engine::Routine Run(float duration);
};

}  // namespace game
