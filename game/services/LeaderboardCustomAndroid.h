// The leaderboard component the ads facade uses: sign-in and score reports through the leaderboard service.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class LeaderboardCustomAndroid : public engine::Behaviour {
public:
    /// Signs the local player in; on success the facade is marked signed in and reports its scores.
    void LoginLB();
    /// Reports the integer saved under `keyPrefs` (plain store) to `leaderboardID`, when signed in.
    void SummitScores(const std::string& leaderboardID, const std::string& keyPrefs);
    /// Opens the service's leaderboard screen, signing in first when needed.
    void OnShowLeaderBoard();
    void OnLogOut() {}
};

}  // namespace game
