// The facade's leaderboard hooks over the local leaderboard: sign-in, score reports from the saved keys
// (best score kept), refusals before sign-in, and the rank button's table overlay.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/platform/LocalLeaderboard.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/services/LeaderboardCustomAndroid.h"
#include "support/LogCapture.h"

using namespace game;
using Scores = std::vector<std::pair<std::string, int64_t>>;

namespace {
class LeaderboardHooks : public servicestest::ServicesTest {
protected:
    // The entries are pairs of leaderboard id and score. Their order matters, since the tests
    // compare the whole list.
    Scores Table() { return engine::LocalLeaderboard::Instance()->Scores(); }
};
}  // namespace

TEST_F(LeaderboardHooks, SignInReportsSavedScoresAndKeepsTheBest) {
    testkit::LogCapture log;
    engine::PlayerPrefs::SetInt("PlayerLevel", 7);
    engine::PlayerPrefs::SetInt("TurnHigh", 12);
    auto* ads = Facade();
    ads->submitScore();
    // Answers of the leaderboard arrive in later frames, so the steps are needed before an empty
    // table means anything.
    h.Step(2);
    EXPECT_TRUE(Table().empty()) << "nothing is reported before sign-in";

    ads->_OnLoginLB();
    // submitScore is not called again here: signing in reports the saved scores by itself.
    h.Step(2);
    EXPECT_TRUE(ads->isLeaderboardLogin);
    EXPECT_EQ(Table(), (Scores{{"ragdoll_arena_player_level", 7}, {"ragdoll_arena_survival_turns", 12}}));
    EXPECT_TRUE(log.Has("Login Sucess"));
    EXPECT_EQ(log.Count("Update Score Success"), 2);

    // The level drops from 7 to 3 and the turns rise from 12 to 15. Both are reported, but the
    // table keeps 7 and takes 15.
    engine::PlayerPrefs::SetInt("PlayerLevel", 3);
    engine::PlayerPrefs::SetInt("TurnHigh", 15);
    ads->submitScore();
    h.Step(2);
    EXPECT_EQ(Table(), (Scores{{"ragdoll_arena_player_level", 7}, {"ragdoll_arena_survival_turns", 15}}));

    ads->setLeadboardId({});
    ads->submitScore();
    h.Step(2);
    // Two reports at sign-in and two from the second submitScore make 4. The lower level counts as
    // well, since a report succeeds even when it does not change the table.
    EXPECT_EQ(log.Count("Update Score Success"), 4) << "no entries, no reports";
}

TEST_F(LeaderboardHooks, FailedSignInReportsNothing) {
    testkit::LogCapture log;
    Configure({{"leaderboard", {{"signIn", false}}}});
    engine::PlayerPrefs::SetInt("PlayerLevel", 4);
    auto* ads = Facade();
    // Set by hand so that the failed sign-in has something to clear; otherwise the check below
    // would pass on the initial value.
    ads->isLeaderboardLogin = true;
    ads->_OnLoginLB();
    h.Step(2);
    EXPECT_FALSE(ads->isLeaderboardLogin);
    EXPECT_TRUE(log.Has("Login failed"));
    // The component is called directly, past the facade, and must still refuse without a sign-in.
    ads->lbAndroid->SummitScores("ragdoll_arena_player_level", "PlayerLevel");
    h.Step(2);
    EXPECT_TRUE(Table().empty());
}

TEST_F(LeaderboardHooks, RankButtonOpensTheTable) {
    engine::PlayerPrefs::SetInt("TurnHigh", 9);
    auto* ads = Facade();
    ads->_OnShowLB();
    h.Step(2);
    auto* board = engine::LocalLeaderboard::Instance();
    ASSERT_NE(board->Overlay(), nullptr) << "signed in on the way";
    // Only TurnHigh was saved, but a score that was never saved is reported too, so there are two
    // entries.
    EXPECT_EQ(Table().size(), 2u);
    auto* close = board->Overlay()->GetComponentInChildren<engine::Button>();
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    // The overlay is gone only after the next frame, not right after the click.
    h.Step();
    EXPECT_EQ(board->Overlay(), nullptr);
}

TEST_F(LeaderboardHooks, TheScreenOpensThroughTheIOSComponentAndTheAndroidShowDoesNothing) {
    engine::PlayerPrefs::SetInt("PlayerLevel", 6);
    auto* ads = Facade();
    ASSERT_TRUE(ads->lbIOS);
    ads->lbAndroid->OnShowLeaderBoard();
    h.Step(2);
    auto* board = engine::LocalLeaderboard::Instance();
    EXPECT_EQ(board->Overlay(), nullptr);
    // Signed in already: the screen opens at once, and a second show finds it open.
    ads->_OnLoginLB();
    h.Step(2);
    ads->lbIOS->showLeaderBoardsUI();
    EXPECT_NE(board->Overlay(), nullptr);
    // The overlay must stay up: a second show neither closes it nor fails.
    ads->lbIOS->showLeaderBoardsUI();
    EXPECT_NE(board->Overlay(), nullptr);
    // TurnHigh was never saved and is reported as 0.
    EXPECT_EQ(Table(), (Scores{{"ragdoll_arena_player_level", 6}, {"ragdoll_arena_survival_turns", 0}}));
}

TEST_F(LeaderboardHooks, AFailedSignInStillOpensTheScreenWithNothingReported) {
    testkit::LogCapture log;
    Configure({{"leaderboard", {{"signIn", false}}}});
    engine::PlayerPrefs::SetInt("PlayerLevel", 6);
    auto* ads = Facade();
    ads->_OnShowLB();
    h.Step(2);
    EXPECT_TRUE(log.Has("Login failed"));
    EXPECT_FALSE(ads->isLeaderboardLogin);
    // Opening the screen does not depend on the sign-in; only the reports do.
    EXPECT_NE(engine::LocalLeaderboard::Instance()->Overlay(), nullptr);
    EXPECT_TRUE(Table().empty());
}
