// An enemy's arm grab: while its AI recovers from hits, the arm nearer the player locks its joint.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/fighters/motion/ArmControl.h"

namespace game {

class AIMovement;

class AIthongminhvkl : public engine::Behaviour {
public:
    /// The upper arms' locks (the arms register themselves when the fighter is built).
    engine::Ref<ArmControl> armControl_L, armControl_R;
    engine::Ref<engine::Transform> player;
    engine::Ref<AIMovement> aIMovement;
    /// True until the player is found.
    bool bWarmup = true;

    void Start() override;
    void Update() override;

private:
    engine::Routine GetPlayer();
};

}  // namespace game
