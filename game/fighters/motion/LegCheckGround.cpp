// Lower-leg ground flags.
#include "game/fighters/motion/LegCheckGround.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/motion/Movement.h"

namespace game {

namespace {

// Turns a lower leg's collision callbacks into its flag on the root's StatusKv, written only when
// the contact state changes. Setup has to run first, since it sets the leg's index and finds the
// StatusKv that Ground writes to.
bool IsGround(const engine::Collision2D& c) { return c.collider && c.collider->gameObject()->CompareTag("Ground"); }

}  // namespace

void LegCheckGround::Setup(std::function<void(engine::Vec2)> callback, int index) {
    ID = index;
    auto* container = GetComponentInParent<RgContainer>();
    engine::GameObject* root = container ? container->gameObject() : transform()->Root()->gameObject();
    // An empty callback is not registered, so it cannot wipe a push already stored for this leg.
    if (auto* movement = root->GetComponent<Movement>(); movement && callback) movement->RegisterJump(std::move(callback), index);
    statusKv = root->GetComponent<StatusKv>();
}

void LegCheckGround::Ground(bool b) {
    if (!statusKv) return;
    (ID == 0 ? statusKv->bLegCheckL : statusKv->bLegCheckR) = b;
}

void LegCheckGround::OnCollisionStay2D(const engine::Collision2D& c) {
    if (bGround || !IsGround(c)) return;
    bGround = true;
    HearStays(false);  // until the leg leaves the ground
    Ground(true);
}

void LegCheckGround::OnCollisionExit2D(const engine::Collision2D& c) {
    if (!bGround || !IsGround(c)) return;
    bGround = false;
    // Leaving one of two touching grounds clears the flag as well; the next stay on the other sets
    // it again.
    HearStays(true);
    Ground(false);
}

}  // namespace game
