// The leaderboard component: the facade's sign-in, score reports and show action on the leaderboard service.
#include "game/services/LeaderboardCustomAndroid.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalLeaderboard.h"
#include "engine/store/PlayerPrefs.h"
#include "game/services/AllInOne.h"

namespace game {

namespace {
void SignIn(std::function<void()> then) {
    auto* service = engine::LocalLeaderboard::Instance();
    if (!service) return;
    service->Authenticate([then = std::move(then)](bool ok) {
        auto* ads = AllInOne::Instance();
        if (ok) {
            spdlog::info("Login Sucess");
            if (ads) {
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
}  // namespace

void LeaderboardCustomAndroid::LoginLB() { SignIn(nullptr); }

void LeaderboardCustomAndroid::SummitScores(const std::string& leaderboardID, const std::string& keyPrefs) {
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

void LeaderboardCustomAndroid::OnShowLeaderBoard() {
    auto* service = engine::LocalLeaderboard::Instance();
    if (!service) return;
    if (service->IsAuthenticated()) {
        service->ShowLeaderboard();
        return;
    }
    // The scores are reported on sign-in; the table opens once they are in.
    SignIn([] {
        if (auto* s = engine::LocalLeaderboard::Instance()) s->ShowLeaderboard();
    });
}

}  // namespace game
