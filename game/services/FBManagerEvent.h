// The game's one sender of analytics events: named app events, each with the value 1, handed to the social
// network's analytics service (engine/platform Analytics, kept in "<data dir>/events.jsonl"). Events posted
// before that service has started are dropped, as the service would drop them.
#pragma once
#include <string>

#include "game/shell/core/Singleton.h"

namespace game {

class FBManagerEvent : public Singleton<FBManagerEvent> {
public:
    /// Logs the app event `eventName` with the value 1 and no parameters, only once the analytics service has
    /// started; before that the event is dropped (and counted by the service).
    void PostEventCustom(const std::string& eventName);

    /// The call every screen uses: `FBManagerEvent::Post("RewardVideo_Gold")`; nothing while the game shuts down.
    static void Post(const std::string& eventName) {
        if (auto* e = Instance()) e->PostEventCustom(eventName);
    }
};

}  // namespace game
