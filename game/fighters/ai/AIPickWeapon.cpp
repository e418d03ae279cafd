// The hand's reach toward a weapon.
#include "game/fighters/ai/AIPickWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

// Moves a hand's physics body straight toward a point by one frame's step, so a reach needs the
// call repeated every frame.
void AIPickWeapon::Start() {
    if (!rg2d) rg2d = GetComponent<engine::Rigidbody2D>();
}

void AIPickWeapon::MoveRotation(engine::Vec2 target, float speed) {
    if (!rg2d) return;
    engine::Vec2 pos = rg2d->Position();
    engine::Vec2 to = target - pos;
    float step = speed * engine::Time::deltaTime;
    // Within one step the body lands exactly on the target, so it cannot overshoot.
    rg2d->MovePosition(to.Length() <= step ? target : pos + to.Normalized() * step);
}

}  // namespace game
