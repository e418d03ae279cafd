// A body part's reflex push: when an opponent's defending limb is inside its trigger, the part is pushed once
// away from it (toward the farther of its two reference points), then rests for a second of game time.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

enum class TYPEATTACK { T_B = 0, L_R = 1 };

class TriggerAttack : public engine::Behaviour {
public:
    /// Template value; not read.
    TYPEATTACK TYPEAT = TYPEATTACK::T_B;
    /// A push happened less than 1 s of game time ago.
    bool attacked = false;
    /// The body that receives the push (template).
    engine::Ref<engine::Rigidbody2D> rg2d;
    /// Strength factor of the push.
    float ratio = 1;
    /// Two reference points on the pushing part (template).
    std::array<engine::Ref<engine::Transform>, 2> posAT;

    /// The push for an opponent limb at `target` (world units): 2000 x ratio newtons, in the body's own axes.
    void Push(engine::Vec2 target);

    void Start() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
};

}  // namespace game
