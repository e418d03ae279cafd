// The loading scene's starter of the ads facade: when it starts it makes sure the facade exists.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/services/AllInOne.h"

namespace game {

class AllinOneManager : public engine::Behaviour {
public:
    /// The scene's leaderboard lists; the facade keeps its own, so nothing reads these.
    std::vector<LeaderboardEntry> leaderboardIDs, leaderboardIDs_IOS;

    void Start() override { AllInOne::Instance(); }
};

}  // namespace game
