// The leaderboard components over the leaderboard service.
#include "game/services/LeaderboardCustomAndroid.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalLeaderboard.h"
#include "engine/store/PlayerPrefs.h"
#include "game/services/AllInOne.h"

namespace game {

// Signs the player in to the leaderboard service and reports saved integers to it. The sign-in
// answer sets the flag of the AllInOne facade, and on success also makes it submit its scores.
// showLeaderBoardsUI opens the screen at once for a signed-in player, and otherwise goes through
// LoginLB and opens it from the `then` callback.
void LeaderboardCustom::LoginLB(std::function<void()> then) {
    auto* service = engine::LocalLeaderboard::Instance();
    if (!service) return;
    service->Authenticate([then = std::move(then)](bool ok) {
        auto* ads = AllInOne::Instance();
        if (ok) {
            spdlog::info("Login Sucess");
            if (ads) {
                // The flag goes up before the submit, so code run by submitScore already sees the
                // player as signed in.
                ads->isLeaderboardLogin = true;
                ads->submitScore();
            }
        } else {
            spdlog::info("Login failed");
            if (ads) ads->isLeaderboardLogin = false;
        }
        if (then) then();
    });
}

void LeaderboardCustom::SummitScores(const std::string& leaderboardID, const std::string& keyPrefs) {
    // A key that was never saved reads as 0, and that 0 is reported like any other score.
    const int score = engine::PlayerPrefs::GetInt(keyPrefs, 0);
    auto* service = engine::LocalLeaderboard::Instance();
    if (!service || !service->IsAuthenticated()) return;
    service->ReportScore(leaderboardID, score, [](bool ok, const std::string& answer) {
        if (ok)
            spdlog::info("Update Score Success {}", answer);
        else
            spdlog::info("Update Score Fail {}", answer);
    });
}

void LeaderboardCustomIOS::showLeaderBoardsUI() {
    auto* service = engine::LocalLeaderboard::Instance();
    if (!service) return;
    if (service->IsAuthenticated()) {
        service->ShowLeaderboard();
        return;
    }
    LoginLB([] {
        if (auto* s = engine::LocalLeaderboard::Instance()) s->ShowLeaderboard();
    });
}

}  // namespace game
