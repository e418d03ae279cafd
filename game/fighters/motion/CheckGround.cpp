// Side ground triggers feeding GroundConnecter.
#include "game/fighters/motion/CheckGround.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

engine::GameObject* CheckGround::Root() const {
    // The trigger's body is the root's; without one, the top of the hierarchy.
    if (auto* rb = GetComponentInParent<engine::Rigidbody2D>()) return rb->gameObject();
    return const_cast<CheckGround*>(this)->transform()->Root()->gameObject();
}

void CheckGround::Awake() {
    if (direction != DIRECTION::Left) return;
    auto* root = Root();
    auto* gc = root->GetComponent<GroundConnecter>();
    if (!gc) gc = root->AddComponent<GroundConnecter>();
    groundConnecter = gc;
}

void CheckGround::Start() {
    if (!groundConnecter) groundConnecter = Root()->GetComponent<GroundConnecter>();
}

void CheckGround::Set(bool b) {
    isGround = b;
    HearStays(!b);  // a stay only tells it the ground it already has
    if (!groundConnecter) return;
    if (direction == DIRECTION::Left)
        groundConnecter->isGroundLeft = b;
    else
        groundConnecter->isGroundRight = b;
}

void CheckGround::OnTriggerStay2D(engine::Collider2D* other) {
    if (other && !isGround && other->gameObject()->CompareTag("Ground")) Set(true);
}

void CheckGround::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && isGround && other->gameObject()->CompareTag("Ground")) Set(false);
}

}  // namespace game
