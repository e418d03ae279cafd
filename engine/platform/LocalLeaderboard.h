// Local stand-in for the platform leaderboard service: sign-in, score reports kept as the best score per
// board in a table of the profile database, and an overlay that lists that table.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class LocalLeaderboard : public Behaviour {
public:
    using ScoreDone = std::function<void(bool ok, const std::string& answer)>;

    /// The one stand-in, on an object kept across scene changes; created on first use (null without a World).
    static LocalLeaderboard* Instance();

    /// Signs the local player in; `done` runs on the next frame with the result (setting "leaderboard.signIn").
    void Authenticate(std::function<void(bool)> done);
    bool IsAuthenticated() const { return authenticated_; }
    /// Keeps `score` when it beats the board's best; `done` runs on the next frame. Refused when not signed in
    /// or without a board id.
    void ReportScore(const std::string& board, int64_t score, ScoreDone done);
    /// Every board with its best score, by board id.
    std::vector<std::pair<std::string, int64_t>> Scores() const;

    /// Opens the overlay listing the table (closed by its button or HideLeaderboard).
    void ShowLeaderboard();
    void HideLeaderboard();
    /// The overlay while it is open, else null.
    GameObject* Overlay() const { return overlay_.get(); }

    /// Sorting order of the overlay's canvas: above every screen.
    static constexpr int kSortingOrder = 950;

    void Awake() override;
    void OnDestroy() override;

private:
    bool authenticated_ = false;
    Ref<GameObject> overlay_;
    static inline Ref<LocalLeaderboard> instance_;
};

}  // namespace engine
