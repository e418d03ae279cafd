// A hand's weapon grip as the enemy AI sees it: the weapon trigger of each hand implements it and registers
// the hand with the fighter's AI when it is created.
#pragma once

namespace game {

class IWeaponHand {
public:
    virtual ~IWeaponHand() = default;
    /// The hand holds a weapon or may not pick one now.
    virtual bool bPicked() const = 0;
};

}  // namespace game
