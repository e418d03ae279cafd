// The physics layers of a fight and which of them collide, from the asset "Fighter/Layers".
#pragma once

namespace game {

struct FightLayers {
    /// Names the fight's layers and sets the collision matrix on the live physics world. Safe to call again (each
    /// fight scene does); a missing or bad asset logs and leaves the matrix as it is.
    static void Setup();
};

}  // namespace game
