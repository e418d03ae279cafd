// The autoplay bot's hand on the fight HUD's weapon buttons: it takes a weapon on offer with WEAPON and swings
// with SWING when an enemy is within the arm's reach.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class HealthScript;
class PlayerButtonConnect;
class StatusKv;

class BotWeaponButtons : public engine::Behaviour {
public:
    /// Game seconds a button is seen before the bot presses it.
    static constexpr float kLook = 0.15f;
    /// Distance (world units) from the hero to an enemy within which a swing can land.
    static constexpr float kSwingReach = 4.5f;

    engine::Ref<PlayerButtonConnect> buttons;

    void Update() override;

private:
    bool Defeated(StatusKv& hero);
    engine::Ref<engine::GameObject> healthOf_;
    engine::Ref<HealthScript> health_;
    float weaponSeen_ = 0;
    float swingSeen_ = 0;
};

}  // namespace game
