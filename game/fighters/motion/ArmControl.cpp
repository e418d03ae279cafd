// Arm locks from steering and ground.
#include "game/fighters/motion/ArmControl.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/PlayerControl.h"

namespace game {

// Switches an arm's fixed joint on while the player steers that side or that side touches the
// ground, and off otherwise. Awake finds the joint and lets only the player's arms update, Start
// finds the ground state, and Update passes the result to Attack each frame.
void ArmControl::Awake() {
    if (!fixedJoint2D) fixedJoint2D = GetComponent<engine::FixedJoint2D>();
    auto* status = GetComponentInParent<StatusKv>();
    bUpdate = status && status->classChar == ClassChar::Player;
}

void ArmControl::Start() {
    if (auto* container = GetComponentInParent<RgContainer>()) groundConnecter = container->GetComponent<GroundConnecter>();
}

void ArmControl::Attack(bool status) {
    // Writes only on a change, so the joint is not set again every frame.
    if (fixedJoint2D && bool(fixedJoint2D->enabled) != status) fixedJoint2D->enabled = status;
}

float ArmControl::Distance(engine::Vec2 pos) const { return engine::Vec2::Distance(transform()->Position(), pos); }

void ArmControl::Update() {
    if (!bUpdate) return;
    bool ground = groundConnecter && (bLeft ? groundConnecter->isGroundLeft : groundConnecter->isGroundRight);
    Attack((bLeft ? PlayerControl::bRotationL : PlayerControl::bRotationR) || ground);
}

}  // namespace game
