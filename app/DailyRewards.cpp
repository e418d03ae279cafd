// The daily reward screens' place in the game.
#include "app/DailyRewards.h"

#include "game/economy/StarTrack.h"
#include "game/screens/wheel/UISpin.h"

namespace game {

void SetupDailyRewards() {
    UISpin::Register();
    GifDropDailyManager::RegisterTemplate();
}

}  // namespace game
