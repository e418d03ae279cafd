// The ad-mediation manager over the ad stand-in: the network information parser, the events of a rewarded
// video and of an interstitial (the facade's result, the attribution events, the server's ad logs with their
// status), and the analytics sender with its events file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/EventFile.h"
#include "game/services/AdMediationManager.h"
#include "game/services/FBManagerEvent.h"
#include "game/services/MediationInfo.h"
#include "game/services/session/AccountManager.h"
#include "game/services/session/LogManager.h"
#include "game/services/session/NetManager.h"
#include "support/LogCapture.h"

using namespace game;
using PelmarSDK::AdsInformation;
using PelmarSDK::MediationInfo;
using servicestest::Results;

namespace {

/// The lines of the profile's events file, in order.
std::vector<nlohmann::json> Events() {
    // A missing file leaves the stream closed, so the loop never runs and the list is empty. The
    // third argument of parse turns exceptions off: a line that is not JSON stays in the list as a
    // discarded value, so the size checks of the tests still count it.
    std::vector<nlohmann::json> out;
    std::ifstream in(engine::EventFile::Path());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

// Attribution and analytics write to the same events file, so a test on one of them filters by the
// "service" field. The order of the file is kept, which lets the callers compare whole sequences.
std::vector<std::string> EventNames(const std::string& service) {
    std::vector<std::string> out;
    for (const auto& e : Events())
        if (e.value("service", "") == service) out.push_back(e.value("name", ""));
    return out;
}

/// The messages waiting in the session's important-message file (the game runs offline here), by event.
std::vector<nlohmann::json> Queued(const std::string& event) {
    // Empty means that no message of this event is waiting, but a missing file and one that holds
    // no JSON array give the same result. Tests that expect messages therefore check the size
    // before they index.
    std::vector<nlohmann::json> out;
    std::ifstream in(QVNet::NetManager::QueueFilePath());
    if (!in) return out;
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_array()) return out;
    // Messages come out in file order. The tests rely on it when they pair logs[i] with
    // updates[i].
    for (const auto& entry : doc)
        if (entry.value("event", "") == event) out.push_back(entry["message"]);
    return out;
}

// The fixture has the same name as the engine's service, so the tests write engine::AdMediation in
// full: the bare name means this class here.
class AdMediation : public servicestest::ServicesTest {
protected:
    // The base class has already set up its world when this body runs. The session's managers and
    // the log settings are shared by the whole process, so each test starts by dropping what an
    // earlier one left in them.
    AdMediation() {
        QVNet::NetManager::Destroy();
        QVNet::AccountManager::Reset();
        QVNet::LogConfig::Reset();
    }
    // This runs before the base destructor, so the session's managers are gone before the world of
    // the base class is taken down.
    ~AdMediation() override {
        QVNet::NetManager::Destroy();
        QVNet::AccountManager::Reset();
    }
    /// The attribution service started as the game starts it.
    void StartAttribution() {
        // Only tests that call this find attribution events in the file. Without it the service
        // drops what it is given and counts it, which
        // VideoWithoutNetworkInformationSendsNoLogAndNoStatus checks.
        auto* a = engine::Attribution::Instance();
        a->SetAppId("com.ragdollarena.game");
        a->Init("test-key", "Attribution");
    }
};

}  // namespace

TEST(MediationInfoParse, RecordsNamesStatesAndIds) {
    // The adjacent raw strings join into one JSON text. It lists two instances for rewarded videos
    // and one for interstitials, so a record's index can run past the end of either list.
    const std::string withInstances =
        R"({"controllerConfig":{"instancesMap":{"rewardedVideo":[{"demandGroupName":"g","instances":["i1","i2"]}],)"
        R"("interstitial":[{"instances":["s1"]}]}}})";
    // In the texts "$$$" parts the records and "~~~" the four fields of a record: index, network
    // name, state and a JSON detail. A state of 1 reads as True; "yes", 0 and 2 read as False. The
    // id comes from the detail, and "default" stands in when there is none. A blank placementId
    // also gives "default", even with a usable unitId beside it.
    struct Case {
        const char* what;
        std::string text;
        MediationInfo::Kind kind;
        std::vector<std::string> expected;  // AdsInformation::ToString of each record
    } cases[] = {
        {"two records", "0~~~NetA~~~1~~~{\"placementId\":\"p1\"}$$$0~~~NetB~~~0~~~{}", MediationInfo::Kind::RewardedVideo,
         {"NetA;True;p1", "NetB;False;default"}},
        {"separators in a row make no empty record", "$$$$$$0~~~NetA~~~1~~~{\"zoneId\":\"z\"}$$$$$$", MediationInfo::Kind::RewardedVideo,
         {"NetA;True;z"}},
        {"a state that is not a number", "0~~~NetA~~~yes~~~{\"unitId\":\"u\"}$$$1~~~NetB~~~2~~~{\"adUnitId\":\"a\"}",
         MediationInfo::Kind::RewardedVideo, {"NetA;False;u", "NetB;False;a"}},
        {"ids from the first demand group, in order",
         "0~~~A~~~1~~~" + withInstances + "$$$1~~~B~~~1~~~" + withInstances + "$$$2~~~C~~~1~~~" + withInstances,
         MediationInfo::Kind::RewardedVideo, {"A;True;i1", "B;True;i2", "C;True;default"}},
        {"the interstitial list for interstitials", "0~~~A~~~1~~~" + withInstances + "$$$1~~~B~~~1~~~" + withInstances,
         MediationInfo::Kind::Interstitial, {"A;True;s1", "B;True;default"}},
        {"a blank id is no id", "0~~~A~~~1~~~{\"placementId\":\"  \",\"unitId\":\"u\"}", MediationInfo::Kind::RewardedVideo,
         {"A;True;default"}},
        {"short and unreadable records are skipped", "0~~~A~~~1$$$x~~~B~~~1~~~{}$$$0~~~C~~~1~~~{oops$$$0~~~D~~~1~~~[]$$$3~~~E~~~1~~~{}",
         MediationInfo::Kind::RewardedVideo, {"E;True;default"}},
    };
    // In the demand-group case, index 0 picks "i1" and index 1 picks "i2", while index 2 lies past
    // the two instances and gives "default". In the skipping case four records fall out: one has
    // three fields, one has "x" as its index, one has broken JSON and one has an array as its
    // detail. Only E is left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = MediationInfo::Parse(c.text, c.kind);
        // The result is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(parsed);
        std::vector<std::string> got;
        for (const auto& info : *parsed) got.push_back(info.ToString());
        EXPECT_EQ(got, c.expected);
    }
    // Empty text gives no result at all, which a caller can tell apart from a list of records.
    EXPECT_FALSE(MediationInfo::Parse("", MediationInfo::Kind::RewardedVideo));
    auto kept = MediationInfo::Parse("0~~~A~~~1~~~{\"placementId\":\"p\",\"x\":1}", MediationInfo::Kind::RewardedVideo);
    // The size is read only if there is a result, since && stops at the first false operand.
    ASSERT_TRUE(kept && kept->size() == 1u);
    EXPECT_EQ((*kept)[0].Detail, "{\"placementId\":\"p\",\"x\":1}") << "the record is kept as received";
}

TEST(MediationInfoParse, AdSourceIsBoundedOnACharacterBoundary) {
    // Text under the limit comes back unchanged.
    EXPECT_EQ(AdMediationManager::BoundedAdSource("{}"), "{}");
    // The filler ends one byte before the limit, so the first byte of the two-byte character is
    // the last that would fit and its second byte falls outside. A plain cut at the limit would
    // leave half a character; the result has to step back to kMaxAdSource - 1 bytes.
    std::string longRecord(AdMediationManager::kMaxAdSource - 1, 'a');
    longRecord += "\xC3\xA9tail";  // a two-byte character across the limit
    const std::string bounded = AdMediationManager::BoundedAdSource(longRecord);
    EXPECT_EQ(bounded.size(), AdMediationManager::kMaxAdSource - 1);
    EXPECT_EQ(bounded, std::string(AdMediationManager::kMaxAdSource - 1, 'a'));
}

TEST_F(AdMediation, WatchedThenSkippedVideoOnOneFacade) {
    ConfigureAds("watched", 2, 0.3f);
    StartAttribution();
    auto* ads = Facade();
    // The second argument is the time scale. At 0 the game is paused, yet the ad still loads and
    // reports.
    Advance(1, 0);
    Results first, second;
    ASSERT_TRUE(ads->ShowVideoReward(first.Callback(), "x2_coin_end", 3));
    Advance(3.5, 0);
    ASSERT_EQ(first.values, std::vector<bool>{true});

    // The outcome changes on the running service while the facade stays the same, so a reward
    // remembered from the first video would show up as a wrong true for the second.
    engine::AdMediation::Instance()->options.outcome = engine::AdOutcome::Skipped;
    Advance(1, 0.5f);
    ASSERT_TRUE(ads->ShowVideoReward(second.Callback(), "revival_", 3));
    Advance(3.5, 0.5f);
    EXPECT_EQ(second.values, std::vector<bool>{false}) << "the first video's reward does not pay the skipped one";

    // The skipped video adds an opening but no completion, so there are three events for two
    // videos.
    EXPECT_EQ(EventNames("attribution"),
              (std::vector<std::string>{"af_ad_opened_video", "af_ad_complete_video", "af_ad_opened_video"}));
    for (const auto& e : Events()) EXPECT_EQ(e["parameters"].value("af_type", ""), "VIDEO");

    // Each video leaves two messages: a log that describes the ad and an update with its outcome.
    // The session id is what ties them together.
    auto logs = Queued("cs_ad_log");
    auto updates = Queued("cs_update_ad_log");
    ASSERT_EQ(logs.size(), 2u);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(logs[0]["type"], "RewardedVideo");
    EXPECT_EQ(logs[0]["adId"], "local-rewarded");
    EXPECT_EQ(logs[0]["adName"], "LocalAds");
    EXPECT_EQ(logs[0]["adSource"], "{\"placementId\":\"local-rewarded\"}");
    EXPECT_EQ(logs[0]["adWhere"], "x2_coin_end");
    EXPECT_EQ(logs[0]["level"], 3);
    EXPECT_EQ(logs[1]["adWhere"], "revival_");
    // The ids must differ between the videos, or the "Fail" of the second could be booked on the
    // first.
    EXPECT_NE(logs[0]["sessionId"], logs[1]["sessionId"]);
    EXPECT_EQ(updates[0]["sessionId"], logs[0]["sessionId"]);
    EXPECT_EQ(updates[0]["status"], "Success");
    EXPECT_EQ(updates[1]["sessionId"], logs[1]["sessionId"]);
    EXPECT_EQ(updates[1]["status"], "Fail");
    EXPECT_EQ(logs[0]["sessionId"].get<std::string>().size(), 36u);
}

TEST_F(AdMediation, InterstitialLogsItsOwnNetworkAndAlwaysSucceeds) {
    // The viewer closes the ad early on purpose: for a video this means false, for an interstitial
    // the caller still gets true.
    ConfigureAds("skipped", 2, 0.3f);
    StartAttribution();
    auto* ads = Facade();
    Advance(1);
    Results r;
    ads->ShowAdmobFULL(r.Callback(), "win_next", 4);
    Advance(3);
    EXPECT_EQ(r.values, std::vector<bool>{true});
    EXPECT_EQ(EventNames("attribution"), (std::vector<std::string>{"af_ad_opened_fullscreen", "af_ad_complete_fullscreen"}));
    auto logs = Queued("cs_ad_log");
    auto updates = Queued("cs_update_ad_log");
    ASSERT_EQ(logs.size(), 1u);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(logs[0]["type"], "Interstitial");
    EXPECT_EQ(logs[0]["adId"], "local-interstitial");
    EXPECT_EQ(logs[0]["adName"], "LocalAds");
    EXPECT_EQ(logs[0]["adSource"], "{\"adUnitId\":\"local-interstitial\"}") << "the interstitial's record, not its name";
    EXPECT_EQ(updates[0]["sessionId"], logs[0]["sessionId"]);
    EXPECT_EQ(updates[0]["status"], "Success") << "even when the viewer closes it early";
}

TEST_F(AdMediation, InterstitialWithoutItsCloseIsAnsweredWhenTheNextShows) {
    ConfigureAds("watched", 2, 0.3f);
    auto* ads = Facade();
    Advance(1);
    auto* service = engine::AdMediation::Instance();
    // The handler is copied before it is cleared, so that the same one can be put back for the
    // second interstitial.
    auto close = service->events.interstitialClosed;
    service->events.interstitialClosed = nullptr;  // this one close is lost
    Results first, second;
    ads->ShowAdmobFULL(first.Callback(), "win_next", 1);
    Advance(3);
    // Three seconds are enough for a normal close to answer, so an empty list shows that the
    // caller really is left waiting.
    EXPECT_TRUE(first.values.empty());
    service->events.interstitialClosed = close;
    // The next interstitial is requested by hand and gets a second to load before it is shown.
    service->LoadInterstitial();
    Advance(1);
    // Only about four seconds have passed since the first one, well within the block between
    // interstitials, so the block is lifted by hand.
    ads->blockAds = false;
    ads->ShowAdmobFULL(second.Callback(), "win_replay", 1);
    EXPECT_EQ(first.values, std::vector<bool>{true}) << "answered once the next interstitial shows";
    Advance(3);
    // The close of the second interstitial answers only its own caller; the first is not called
    // again.
    EXPECT_EQ(first.values.size(), 1u);
    EXPECT_EQ(second.values, std::vector<bool>{true});
}

TEST_F(AdMediation, VideoWithoutNetworkInformationSendsNoLogAndNoStatus) {
    ConfigureAds("watched", 1, 0.3f);
    auto* ads = Facade();
    Advance(1);
    Results watched, refused;
    ASSERT_TRUE(ads->ShowVideoReward(watched.Callback(), "spin", 1));
    // Nothing loads after this video, but the cached availability will say yes: the next request goes to the
    // service, whose network list has no available network, so no log is built.
    auto* service = engine::AdMediation::Instance();
    // This is set while the first video is running, so that video still pays while the load after
    // it finds nothing.
    service->options.fillRate = 0;
    Advance(2.5);
    ASSERT_EQ(watched.values, std::vector<bool>{true});
    ASSERT_FALSE(service->IsRewardedVideoAvailable());
    auto* manager = AdMediationManager::Instance();
    // The manager's remembered availability is made stale by hand: it says yes while the service,
    // asked just above, says no.
    manager->isVideoAvail = true;
    // The request is accepted on the remembered value, so the refusal reaches the caller later
    // through the callback and not as the return value.
    ASSERT_TRUE(ads->ShowVideoReward(refused.Callback(), "spin", 1));
    Advance(1.5);
    EXPECT_EQ(refused.values, std::vector<bool>{false});
    // No log was built for this request, so there must be no session id to which a status could be
    // attached.
    EXPECT_TRUE(manager->SessionId().empty());
    EXPECT_EQ(Queued("cs_ad_log").size(), 1u);
    auto updates = Queued("cs_update_ad_log");
    ASSERT_EQ(updates.size(), 1u) << "no status for a session the server never saw, none again for the earlier one";
    EXPECT_EQ(updates[0]["status"], "Success");
    // The attribution service was never started: its events were dropped and counted.
    EXPECT_EQ(engine::Attribution::Instance()->Dropped(), 2);
}

TEST_F(AdMediation, AnalyticsEventsAreKeptOnlyOnceStarted) {
    // The capture has to exist before Init, whose message about dropped events is counted below.
    testkit::LogCapture log;
    FBManagerEvent::Post("Click_Video_DoubleCoin");
    FBManagerEvent::Post("UnlockCharacter_C3");
    EXPECT_TRUE(Events().empty()) << "nothing is kept or queued before the start";
    engine::Analytics::Instance()->Init();
    EXPECT_EQ(log.Count("2 event(s) posted before the start were dropped"), 1);
    // One event goes through the static Post and one through the instance; both must end up in the
    // same file, in the order of the calls.
    FBManagerEvent::Post("user_rate_5");
    FBManagerEvent::Instance()->PostEventCustom("CompleteTutorial_Start");
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "user_rate_5");
    EXPECT_EQ(events[0]["value"], 1.0);
    EXPECT_TRUE(events[0]["parameters"].is_object() && events[0]["parameters"].empty());
    EXPECT_EQ(events[0]["service"], "analytics");
    // The conversion throws if the field is missing or is not text, which fails the test.
    const std::string time = events[0]["time"];
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(events[1]["name"], "CompleteTutorial_Start");
}
