// Analytics events of the game.
#include "game/services/FBManagerEvent.h"

#include "engine/platform/Analytics.h"

namespace game {

void FBManagerEvent::PostEventCustom(const std::string& eventName) {
    auto* analytics = engine::Analytics::Instance();
    if (!analytics) return;
    // The service counts what it drops before its start; nothing is queued for later.
    analytics->LogAppEvent(eventName, 1);
}

}  // namespace game
