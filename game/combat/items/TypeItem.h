// The kinds of buff a pickup grants, also the kinds the buff hub names when a timed buff ends.
#pragma once

namespace game {

enum class TypeItem { None = 0, HEALTH = 1, SHIELD = 2, STRENGTH = 3, SPEED = 4 };

}  // namespace game
