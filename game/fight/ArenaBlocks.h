// The static pieces every fight arena is built of: blocks that fighters stand on and hit, and flat backdrops.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game::arena {

/// A static block of the arena: a "Ground" collider with a flat sprite; `ground` is its layer (-1: the default).
engine::GameObject* Block(const char* name, engine::Vec2 centre, engine::Vec2 size, engine::Color colour, int ground);
/// A flat coloured rectangle behind the fight, drawn at sorting order `order`.
void Backdrop(engine::Vec2 centre, engine::Vec2 size, engine::Color colour, int order);

}  // namespace game::arena
