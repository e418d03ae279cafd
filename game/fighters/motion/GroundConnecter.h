// The root's record of which side ground trigger ("checkGround" Left / Right) touches the ground.
#pragma once
#include "engine/core/Component.h"

namespace game {

class GroundConnecter : public engine::Behaviour {
public:
    /// The left / right ground trigger overlaps something tagged "Ground".
    bool isGroundLeft = false;
    bool isGroundRight = false;
};

}  // namespace game
