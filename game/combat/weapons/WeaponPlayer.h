// The hero's weapon range: a trigger area under the hero's root that offers a free, settled weapon inside it
// to the pick assist, and takes the offer back when a free weapon leaves.
#pragma once
#include "engine/core/Component.h"

namespace game {

class WeaponPlayer : public engine::Behaviour {
public:
    /// Radius of the range, world units.
    static constexpr float kRange = 6.f;
    /// A weapon is on offer.
    bool bAvailaible = false;

    void Reset() { bAvailaible = false; }
    void Start() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
