// The daily reward screens' place in the game.
#include "app/DailyRewards.h"

#include "game/screens/wheel/UISpin.h"

namespace game {

void SetupDailyRewards() { UISpin::Register(); }

}  // namespace game
