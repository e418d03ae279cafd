// The leaderboard components: sign-in and score reports through the leaderboard service, shared by both; the
// Android one (the facade's sign-in and score reports, whose show and sign-out do nothing) and the iOS one
// (which opens the service's leaderboard screen: the menu's rank button goes through it).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

/// What both leaderboard components do alike.
class LeaderboardCustom : public engine::Behaviour {
public:
    /// Signs the local player in; on success the facade is marked signed in and reports its scores ("Login Sucess"),
    /// on failure it is marked signed out ("Login failed"). `then` runs after either answer.
    void LoginLB(std::function<void()> then = {});
    /// Reports the integer saved under `keyPrefs` (plain store) to `leaderboardID`, when signed in.
    void SummitScores(const std::string& leaderboardID, const std::string& keyPrefs);
};

class LeaderboardCustomAndroid : public LeaderboardCustom {
public:
    void OnShowLeaderBoard() {}
    void OnLogOut() {}
};

class LeaderboardCustomIOS : public LeaderboardCustom {
public:
    /// Opens the service's leaderboard screen; a player not yet signed in is signed in first, so that the saved
    /// scores are in the table when it opens.
    void showLeaderBoardsUI();
};

}  // namespace game
