// The attacker side of a hit: on an attacking limb or a held weapon.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class CacheAttack final : public engine::Behaviour {
public:
    /// Attacker word of the hit log ("PUNCH", "KICK" ...); empty until set.
    std::string _NAME;
    /// The owner is out of the fight: its hits are ignored.
    bool bOver = false;
    /// The owning fighter's root.
    engine::Ref<engine::Transform> tBodyT;
    /// A hit by this attacker is being resolved; no new hit until the defender clears it.
    bool hited = false;
    /// Attack value of the damage formula.
    float ATK = 0;
    /// The push (world units, direction times factor) the attacker receives back when it lands a hit.
    std::function<void(engine::Vec2)> onAttack;

    /// A landed hit: sets `hited`, then hands the push back to `onAttack` when set.
    void OnAttack(engine::Vec2 text);
};

}  // namespace game
