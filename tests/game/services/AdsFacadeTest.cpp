// The ads facade over the ad stand-in: rewarded-video results (once, on real time, also while paused),
// refused and repeated requests, lost reports, and counted interstitial opportunities with their block.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/AdMediation.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/scenes/Manager.h"
#include "support/LogCapture.h"

using namespace game;
using servicestest::Results;

namespace {

// The fixture adds nothing to its base. The table test below uses the suite name AdsFacadeVideo
// because GoogleTest does not allow TEST and TEST_F in one suite.
class AdsFacade : public servicestest::ServicesTest {};

struct VideoCase {
    const char* outcome;
    // 0 is a paused game and 0.5 half speed; the expected seconds must hold at either.
    float timeScale;
    bool result;
    // Measured with realtimeSinceStartup, which the time scale does not slow down.
    double seconds;  // from the request to the result
    bool overlay;    // the ad is on screen meanwhile
};

}  // namespace

TEST(AdsFacadeVideo, ResultArrivesOnceOnRealTime) {
    const VideoCase cases[] = {
        {"watched", 0.0f, true, 2.5, true},
        {"skipped", 0.5f, false, 1.5, true},
        {"fails", 0.0f, false, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // A new world for each case keeps the loaded ads, the waiting state and the facade of one
        // case out of the next.
        servicestest::ServicesWorld w;
        w.ConfigureAds(c.outcome);
        auto* ads = w.Facade();
        w.Advance(1, c.timeScale);
        ASSERT_TRUE(ads->CheckVideoReward());
        Results r;
        const double asked = engine::Time::realtimeSinceStartup;
        ASSERT_TRUE(ads->ShowVideoReward(r.Callback(), "revival_", 3));
        EXPECT_TRUE(Manager::IsWaiting());
        // At 0.2 seconds none of the cases has been answered yet, so this is the moment to look at
        // the screen: an ad that plays has its overlay up, one that fails never shows any.
        w.Advance(0.2, c.timeScale);
        EXPECT_EQ(engine::AdMediation::Instance()->Overlay() != nullptr, c.overlay);
        EXPECT_FALSE(ads->CheckVideoReward()) << "the shown video is used up";
        // The two extra seconds give a wrong second answer time to arrive, and the next video time
        // to load for the last check.
        w.Advance(c.seconds + 2, c.timeScale);
        // Comparing the whole list checks the value and also that there was just one call.
        ASSERT_EQ(r.values, std::vector<bool>{c.result});
        EXPECT_NEAR(r.times[0] - asked, c.seconds, 0.1);
        EXPECT_FALSE(Manager::IsWaiting());
        EXPECT_FALSE(ads->bShowed);
        EXPECT_TRUE(ads->CheckVideoReward()) << "the next video has loaded";
    }
}

TEST_F(AdsFacade, PendingAndRefusedRequests) {
    // The last argument is the fill rate. At 0 no request for an ad brings one, however long the
    // test waits.
    ConfigureAds("watched", 2, 0.5f, 0);
    auto* ads = Facade();
    Advance(2);
    EXPECT_FALSE(ads->CheckVideoReward()) << "nothing fills";
    Results refused;
    EXPECT_FALSE(ads->ShowVideoReward(refused.Callback(), "spin", 1));
    // The callback runs inside ShowVideoReward, before any time passes.
    EXPECT_EQ(refused.values, std::vector<bool>{false}) << "a refusal answers at once";
    EXPECT_FALSE(Manager::IsWaiting());

    engine::AdMediation::Instance()->options.fillRate = 1;
    Advance(1);
    Results first, second;
    EXPECT_TRUE(ads->ShowVideoReward(first.Callback(), "spin", 1)) << "the request after a refusal is accepted";
    // The two refusals differ. Without a video the caller gets false through its callback; while
    // another request is pending only the return value says no and the callback is dropped, so a
    // double tap cannot produce a second result.
    EXPECT_FALSE(ads->ShowVideoReward(second.Callback(), "spin", 1)) << "a second tap while one is pending";
    Advance(4, 0);
    EXPECT_EQ(first.values, std::vector<bool>{true});
    EXPECT_TRUE(second.values.empty()) << "the refused second tap is never called";
}

TEST_F(AdsFacade, VideoThatNeverReportsOpeningCountsAsNotWatched) {
    ConfigureAds("watched", 6);
    auto* ads = Facade();
    Advance(1, 0);
    // This has to be a reference: clearing the handlers in a copy would leave the service
    // reporting as before.
    auto& events = engine::AdMediation::Instance()->events;
    events.rewardedOpened = nullptr;
    events.rewardedClosed = nullptr;
    Results r;
    const double asked = engine::Time::realtimeSinceStartup;
    ASSERT_TRUE(ads->ShowVideoReward(r.Callback(), "unlockchar", 1));
    // The game is paused for the whole wait, so the time limit has to run on real time.
    Advance(6, 0);
    ASSERT_EQ(r.values, std::vector<bool>{false});
    // The false comes when the facade's own limit has run out, plus the short delay with which it
    // hands over results.
    EXPECT_NEAR(r.times[0] - asked, ads->timerPenanty + AllInOne::kDeliveryDelaySeconds, 0.05);
    EXPECT_FALSE(Manager::IsWaiting());
    // The video opens and completes late: nothing more reaches the caller.
    ads->VideoShowed();
    // The late completion even carries a reward. The request has already been answered, so its
    // callback must not run again.
    ads->OnVideoComplete(true);
    Advance(1, 0);
    EXPECT_EQ(r.values.size(), 1u);
}

TEST_F(AdsFacade, EarlierTimeOutDoesNotJudgeTheNextRequest) {
    ConfigureAds("watched", 3, 0.2f);
    auto* ads = Facade();
    Advance(1, 0);
    Results first, second;
    ASSERT_TRUE(ads->ShowVideoReward(first.Callback(), "addstar", 1));
    // The first request is answered, but 3.6 seconds after it was made its limit of four seconds
    // is still running.
    Advance(3.6, 0);
    ASSERT_EQ(first.values, std::vector<bool>{true});
    // The next video is slow to say it opened; the first request's four seconds run out meanwhile.
    engine::AdMediation::Instance()->events.rewardedOpened = nullptr;
    ASSERT_TRUE(ads->ShowVideoReward(second.Callback(), "addstar", 1));
    // The first limit passes 0.4 seconds into this wait, while the second video has not reported
    // its opening. If that limit judged whichever request is current, the second caller would get
    // false instead of true.
    Advance(4, 0);
    EXPECT_EQ(second.values, std::vector<bool>{true});
}

TEST_F(AdsFacade, InterstitialsAreCountedAndBlockedForHundredSeconds) {
    ConfigureAds("watched", 2);
    auto* ads = Facade();
    Results notLoaded;
    // Nothing has loaded, so the answer is false at once, but the request still counts as an
    // opportunity.
    ads->ShowAdmobFULL(notLoaded.Callback(), "win_next", 2);
    EXPECT_EQ(notLoaded.values, std::vector<bool>{false}) << "nothing loaded yet";
    Advance(1, 0);

    Results shown, blocked, later;
    ads->ShowAdmobFULL(shown.Callback(), "win_next", 2);
    EXPECT_TRUE(shown.values.empty()) << "answered when the interstitial ends";
    Advance(0.5, 0);
    EXPECT_NE(engine::AdMediation::Instance()->Overlay(), nullptr);
    Advance(2, 0);
    EXPECT_EQ(shown.values, std::vector<bool>{true});

    // With the 2.5 seconds above, this is 30.5 seconds after the interstitial was shown.
    Advance(28, 0);
    ads->ShowAdmobFULL(blocked.Callback(), "lose_replay", 2);
    EXPECT_EQ(blocked.values, std::vector<bool>{false}) << "within the block";
    // The request before loading, the shown one and the blocked one are all counted, which makes
    // 3.
    EXPECT_EQ(TaskUtil::GetInt("CountADS"), 3);

    // Now 100.5 real seconds have passed. At half speed these 70 seconds are only 35 of game time,
    // so a block measured in game time would still hold.
    Advance(70, 0.5f);
    ads->ShowAdmobFULL(later.Callback(), "pause_retry", 2);
    Advance(3, 0.5f);
    EXPECT_EQ(later.values, std::vector<bool>{true}) << "the block ends after 100 real seconds";
    EXPECT_EQ(TaskUtil::GetInt("CountADS"), 4);
}

TEST_F(AdsFacade, InterstitialEndsOnFocusChangeOrFailureOnce) {
    ConfigureAds("watched", 2);
    auto* ads = Facade();
    Advance(1);
    Results r;
    ads->ShowAdmobFULL(r.Callback(), "lose_tomenu", 1);
    Advance(0.5);
    // The answer comes inside this call; the interstitial itself is still running and closes
    // later.
    h.world().SetApplicationFocus(false);
    EXPECT_EQ(r.values, std::vector<bool>{true}) << "answered as focus leaves";
    Advance(3);
    EXPECT_EQ(r.values.size(), 1u) << "the later close finds no callback";

    // The interstitial above started the block, which would otherwise refuse this request before
    // the failure could happen.
    ads->blockAds = false;
    engine::AdMediation::Instance()->options.outcome = engine::AdOutcome::Fails;
    Results failed;
    ads->ShowAdmobFULL(failed.Callback(), "win_replay", 1);
    Advance(1);
    EXPECT_EQ(failed.values, std::vector<bool>{false}) << "an interstitial that could not play still answers";
}

TEST_F(AdsFacade, RemovedAdsShowNoInterstitialButKeepVideos) {
    ConfigureAds("watched", 1);
    // Both values are saved before the facade is fetched, so it finds the ads removed from the
    // start.
    TaskUtil::SetInt("removeAds", 1);
    TaskUtil::SetInt("CountADS", 5);
    auto* ads = Facade();
    Advance(1);
    Results r;
    ads->ShowAdmobFULL(r.Callback(), "win_next", 1);
    EXPECT_EQ(r.values, std::vector<bool>{false});
    // With ads removed, a request is not counted as an opportunity either.
    EXPECT_EQ(TaskUtil::GetInt("CountADS"), 5);
    EXPECT_FALSE(engine::AdMediation::Instance()->IsInterstitialReady()) << "none is even loaded";
    Results video;
    EXPECT_TRUE(ads->ShowVideoReward(video.Callback(), "x2_coin_end", 1));
    Advance(3);
    EXPECT_EQ(video.values, std::vector<bool>{true});
}

TEST_F(AdsFacade, OneFacadeKeptAcrossScenesWithoutLoggingTheKey) {
    // The capture starts before the facade does, so the messages of its start-up are searched for
    // the key too.
    testkit::LogCapture log;
    auto* ads = Facade();
    Advance(0.5);
    // The name may already be registered, for instance when the test is repeated in the same
    // process.
    if (!engine::SceneManager::IsRegistered("AdsOtherScene")) engine::SceneManager::Register("AdsOtherScene", 90, [] {});
    engine::SceneManager::LoadScene("AdsOtherScene");
    // This makes a second facade the way another scene would. It exists for a moment, and the half
    // second that follows lets it remove itself.
    EXPECT_TRUE(engine::Instantiate(AllInOne::kTemplate));
    Advance(0.5);
    EXPECT_EQ(AllInOne::Instance(), ads);
    EXPECT_EQ(h.world().FindObjectsOfType<AllInOne>().size(), 1u) << "a later copy removes itself";
    EXPECT_TRUE(engine::AdMediation::Instance()->IsInitialized());
    EXPECT_FALSE(log.Has(engine::Settings::GetString("ads.appKey")));
}
