// The important-message queue while no session exists: what waits in the file, across restarts, and what
// a damaged or foreign file does.
#include <gtest/gtest.h>

#include <fstream>

#include "SessionTestSupport.h"
#include "game/services/ServicesTestSupport.h"
#include "support/LogCapture.h"

using namespace QVNet;
using sessiontest::QueuedEvents;
using sessiontest::SessionTest;

namespace {
// Follows log messages sent with no session open: important kinds are appended to a JSON file,
// ordinary ones are dropped. Each test sends through LogManager, or through the ads facade in the
// last one, and then reads the file back with QueuedEvents for the order of kinds or QueueFile for
// the contents. FreshSession stands for a restart, after which the file is all that is left of the
// queue.
class ImportantQueue : public SessionTest {};
}  // namespace

TEST_F(ImportantQueue, ImportantMessagesWaitOrdinaryOnesAreDropped) {
    testkit::LogCapture log;
    LogManager::LogAds("ad-1", AdsType::RewardedVideo, "id", "source", "name", "revival_", 3);
    LogManager::LogLevel(3, LevelDifficulty::Easy, 61, PassLevelStatus::Pass, "Level_3");
    LogManager::UpdateLogAds("ad-1", AdsStatus::Success);
    // Just one of the three calls reports being offline: the level log, which is dropped. The two
    // ad messages go to the file instead.
    EXPECT_EQ(log.Count("session: not online; "), 1);
    EXPECT_EQ(log.Count("<color"), 0) << "no colour tags in the log";
    EXPECT_EQ(QueuedEvents(), (std::vector<std::string>{"cs_ad_log", "cs_update_ad_log"}));
    // Each entry pairs an event name with its message, and enum values are stored by name, not by
    // number.
    const auto file = sessiontest::QueueFile();
    EXPECT_EQ(file[0]["message"]["type"], "RewardedVideo");
    EXPECT_EQ(file[1]["message"]["status"], "Success");
    // Nothing is sent while offline, so nothing leaves the file.
    NetManager::Instance().PushQueue();
    EXPECT_EQ(QueuedEvents().size(), 2u);
}

TEST_F(ImportantQueue, TheFileCarriesTheQueueAcrossRestarts) {
    LogManager::LogAds("ad-1", AdsType::Interstitial, "id", "src", "name", "menu", 1);
    sessiontest::FreshSession();  // the game is closed and opened again
    LogManager::UpdateLogAds("ad-1", AdsStatus::Open);
    LogManager::LogResource("Spend", "Hero", "C2", "GEM", 20, 4);
    // The entry saved before the restart stays in front, and the new ones are added behind it.
    EXPECT_EQ(QueuedEvents(), (std::vector<std::string>{"cs_ad_log", "cs_update_ad_log", "cs_resource_log"}));
    // The item type was passed as "Hero" and is stored in lower case.
    EXPECT_EQ(sessiontest::QueueFile()[2]["message"]["itemType"], "hero");
}

TEST_F(ImportantQueue, DamagedOrForeignFiles) {
    const std::string path = NetManager::QueueFilePath();
    ASSERT_FALSE(path.empty());
    {
        // Only the game's own client kinds are taken back.
        std::ofstream(path) << R"([{"event":"cs_ad_log","message":{"sessionId":"a","level":2}},
            {"event":"sc_force_close","message":{}}, {"event":"cs_ad_log","message":{"level":"x"}}, 7,
            {"event":"cs_update_ad_log","message":{"sessionId":"a","status":"Fail"}}])";
        testkit::LogCapture log;
        LogManager::LogLevel(1, LevelDifficulty::Easy, 1, PassLevelStatus::Pass, "Level_1");
        // This important message joins whatever was accepted from the file.
        LogManager::UpdateLogAds("b", AdsStatus::Open);
        // Three of the five entries are refused: the server's own event, the ad log whose level is
        // text, and the bare 7. The two good ones stay in their order, and with "b" added the
        // queue holds three.
        EXPECT_EQ(log.Count("is not one of the game's messages"), 3);
        EXPECT_EQ(QueuedEvents(), (std::vector<std::string>{"cs_ad_log", "cs_update_ad_log", "cs_update_ad_log"}));
    }
    sessiontest::FreshSession();
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the queue reads it.
        std::ofstream(path) << "not a queue";
        testkit::LogCapture log;
        LogManager::UpdateLogAds("c", AdsStatus::Open);
        EXPECT_TRUE(log.Has("Error read file"));
        std::ifstream in(path);
        // The raw text is compared, since this content cannot be parsed as a queue. The extra
        // parentheses around the first iterator keep the line from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "not a queue") << "an unreadable file is left as it was";
    }
}

// Runs in a ServicesWorld and not in the session fixture, so it calls FreshSession itself: at the
// start for an empty session, and at the end so that nothing reaches the next test.
TEST(ImportantQueueAds, AnAdShownOfflineWaitsWithItsCloseInOrder) {
    servicestest::ServicesWorld w;
    sessiontest::FreshSession();
    w.ConfigureAds("watched", 1, 0.2f);
    auto* ads = w.Facade();
    w.Advance(1);
    servicestest::Results r;
    ASSERT_TRUE(ads->ShowVideoReward(r.Callback(), "revival_", 3));
    w.Advance(3);
    // The reward callback must have come exactly once, with true, before the queue is examined.
    ASSERT_EQ(r.values, std::vector<bool>{true});
    ASSERT_EQ(QueuedEvents(), (std::vector<std::string>{"cs_ad_log", "cs_update_ad_log"}));
    const auto file = sessiontest::QueueFile();
    // The id is made by the ad code, not by the test. The closing message must carry the same one,
    // as that is what ties the result to the ad that was shown.
    const std::string id = file[0]["message"]["sessionId"];
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(file[1]["message"]["sessionId"], id);
    EXPECT_EQ(file[0]["message"]["adWhere"], "revival_");
    EXPECT_EQ(file[1]["message"]["status"], "Success");
    sessiontest::FreshSession();
}
