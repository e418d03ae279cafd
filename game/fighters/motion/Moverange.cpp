// Floor and ceiling casts.
#include "game/fighters/motion/Moverange.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"

namespace game {

void Moverange::Awake() {
    int ground = engine::Layers::NameToLayer("Ground");
    int mask = ground >= 0 ? 1 << ground : 0;
    maskCheckTop = maskCheckBot = mask;
}

bool Moverange::bCheckBot(engine::Vec2 s, engine::Vec2 e) const {
    return maskCheckBot && bool(engine::Physics2D::Linecast(s, e, maskCheckBot));
}

bool Moverange::bCheckTop(engine::Vec2 s, engine::Vec2 e) const {
    return maskCheckTop && bool(engine::Physics2D::Linecast(s, e, maskCheckTop));
}

}  // namespace game
