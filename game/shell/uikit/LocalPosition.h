// The "local position" the UI kit moves: a UI object's anchored position (its Transform's local position is
// not used by the canvas), any other object's Transform local position. Units of the parent's space.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// The object's local position: the anchored position (canvas units) of a UI object, else the Transform's.
engine::Vec2 GetLocalPosition(const engine::Component* c);
/// Sets the position GetLocalPosition reads.
void SetLocalPosition(const engine::Component* c, engine::Vec2 p);

}  // namespace game
