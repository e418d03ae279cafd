// Root posture gravity from the height of the fighter's centre point.
#include "game/fighters/body/AutoGravity.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/StatusKv.h"

namespace game {

// Compares the centre point's height with 0 each frame and acts only on the frame where the
// posture changes, copying the result to the StatusKv found in Awake.
void AutoGravity::Awake() { status = GetComponent<StatusKv>(); }

void AutoGravity::Update() {
    if (!PlayerLogic::bAutoGravity) return;
    float h = (tCenter ? tCenter.get() : transform())->Position().y;
    auto* rb = GetComponent<engine::Rigidbody2D>();
    if (h <= 0 && !bDown) {
        if (rb) {
            // Saved only while bDown is false; saving again during a fall would store 1.
            gravityNormal = rb->GravityScale();
            rb->SetGravityScale(1);
        }
        bDown = true;
        if (status) status->bDown = true;
    } else if (h > 0 && bDown) {
        if (rb) rb->SetGravityScale(gravityNormal);
        bDown = false;
        if (status) status->bDown = false;
    }
}

}  // namespace game
