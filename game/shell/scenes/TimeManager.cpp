// Local time text of the day keeper.
#include "game/shell/scenes/TimeManager.h"

#include <ctime>

namespace game {

std::string TimeManager::System_getCurrentTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" + std::to_string(local.tm_sec);
}

}  // namespace game
