// The download pass against a loopback server: the list with its fall-back, the videos of a batch, a second run
// that finds nothing new, failures that end the pass once, and a slow server that does not hold the others up.
#include "game/services/promo/CrossPromoFlag.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/PromoDownloadController.h"
#include "support/LogCapture.h"
#include "tests/game/services/promo/PromoTestKit.h"

using namespace promotest;

namespace {

/// The cached entry of the named game (the cache lists games in the order their videos arrived).
CrossGameItem Entry(const std::string& name) {
    // Looks the entry up anew on each call, so the copy returned reflects the cache at that
    // moment.
    for (auto& e : CacheController::GetCachePromoInfos())
        if (e.Name == name) return e;
    // Records the failure without stopping the test. This matters because the blank entry returned
    // next would pass a check that a path is empty.
    ADD_FAILURE() << name << " is not cached";
    return {};
}

// A pass counts as over once its downloader object can no longer be found. This is also true
// before any pass has begun, so wait on it only after InitCrossPromotion.
bool PassOver() { return !engine::GameObject::Find(PSDK::CrossPromotion::PromoDownloader); }

// Holds the clips and the server for each test. The worlds are locals of the test bodies, so they
// end before the server they download from and the folder they store in.
class PromoDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test has to cope with
        // absent clips.
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH; cannot make test clips";
        red = MakeClip(clips.path, "red", 160, 90);
        blue = MakeClip(clips.path, "blue", 160, 90);
        ASSERT_FALSE(red.empty());
        ASSERT_FALSE(blue.empty());
        // These are the default answers, three videos for two games. A test that needs a failure
        // or a delay sets the same path again before it starts the pass.
        server.Set("/a-fixed.mp4", 200, red);
        server.Set("/a-float.mp4", 200, blue);
        server.Set("/b-fixed.mp4", 200, blue);
    }
    // The addresses come from the running server, so the list is built on request. The order
    // matters to callers: some tests take Alpha by index 0 or Beta by index 1.
    nlohmann::json TwoGames() {
        return {Game("Alpha", "com.alpha.game", server.Url("/a-fixed.mp4"), server.Url("/a-float.mp4")),
                Game("Beta", "com.beta.game", server.Url("/b-fixed.mp4"), "")};
    }
    testkit::TempDir clips, profile;
    std::string red, blue;
    PromoServer server;
};

}  // namespace

TEST_F(PromoDownloadTest, FirstRunDownloadsThreeVideosAndASecondRunFindsNothingNew) {
    server.Set(kListPath, 200, List(TwoGames()));
    {
        testkit::LogCapture log;
        PromoWorld w(server.Base(), nlohmann::json::array(), profile.path);
        PSDK::CrossPromotion::InitCrossPromotion();
        // Right after the start the fixed promo is switched on but nothing is ready yet; readiness
        // comes with the end of the pass.
        EXPECT_TRUE(CrossPromoFlag::ShowFixedPromo());
        EXPECT_FALSE(CrossPromoFlag::ReadyToShowPromo());
        ASSERT_TRUE(w.RunUntil(PassOver));
        EXPECT_TRUE(CrossPromoFlag::ReadyToShowPromo());
        EXPECT_FALSE(CrossPromoFlag::IsDownloading());
        // The success message belongs to the whole batch: three videos give one message.
        EXPECT_EQ(log.Count("Downloaded All Video Success"), 1) << log.Text();
        for (const char* t : {"/a-fixed.mp4", "/a-float.mp4", "/b-fixed.mp4"}) EXPECT_EQ(server.Count(t), 1) << t;
        auto cached = CacheController::GetCachePromoInfos();
        ASSERT_EQ(cached.size(), 2u);
        EXPECT_TRUE(CacheController::IsFileExisted(Entry("Alpha").VideoFixedCache));
        EXPECT_TRUE(CacheController::IsFileExisted(Entry("Alpha").VideoFloatCache));
        EXPECT_TRUE(CacheController::IsFileExisted(Entry("Beta").VideoFixedCache));
        // The list offers no float address for Beta, so an empty path here is the complete state
        // and not a failed download.
        EXPECT_TRUE(Entry("Beta").VideoFloatCache.empty());
        EXPECT_EQ(PSDK::CrossPromotion::CrossGameItems().size(), 2u);
    }
    testkit::LogCapture log;
    // The first world ended with the block above. This one opens the same profile and finds the
    // list and videos left on disk.
    PromoWorld w(server.Base(), nlohmann::json::array(), profile.path);
    EXPECT_FALSE(CrossPromoFlag::ReadyToShowPromo());  // a new run starts at the defaults
    // The server has already counted the first run's requests, so the number is taken before the
    // second start and only the difference is checked.
    const size_t before = server.Requests();
    PSDK::CrossPromotion::InitCrossPromotion();
    ASSERT_TRUE(w.RunUntil(PassOver));
    EXPECT_TRUE(log.Has("Have not new video"));
    EXPECT_TRUE(CrossPromoFlag::ReadyToShowPromo());
    EXPECT_EQ(server.Requests(), before + 1);  // the list only
}

TEST_F(PromoDownloadTest, AnErrorStatusFallsBackToTheDefaultList) {
    server.Set(kListPath, 404, "");
    // The default list holds Beta alone, so finding exactly that game in the cache shows that the
    // default list was the one used.
    server.Set("/promo-config/default.cnf", 200, List(nlohmann::json::array({TwoGames()[1]})));
    testkit::LogCapture log;
    PromoWorld w(server.Base());
    PSDK::CrossPromotion::InitCrossPromotion();
    ASSERT_TRUE(w.RunUntil(PassOver));
    EXPECT_TRUE(log.Has("Promotion Config Not Existed, Try To Download Test Config"));
    EXPECT_EQ(server.Count("/promo-config/default.cnf"), 1);
    EXPECT_TRUE(CrossPromoFlag::ReadyToShowPromo());
    ASSERT_EQ(CacheController::GetCachePromoInfos().size(), 1u);
    EXPECT_EQ(CacheController::GetCachePromoInfos()[0].Name, "Beta");
}

TEST_F(PromoDownloadTest, FailedListsEndThePassOnceWithNothingReady) {
    struct Case {
        const char* what;
        // The base address is a function because each row has its own server, whose address is
        // known only once it is running.
        std::function<std::string(PromoServer&)> base;
        int listStatus;
        std::string body;
    };
    int closedPort = 0;
    {
        // This server is started only to obtain a port number. It is gone when the block ends, so
        // nothing is expected to answer there.
        LoopbackHttpServer gone([](const std::string&) { return LoopbackHttpServer::Answer{}; });
        closedPort = gone.Port();
    }
    // In the first row the status and body go unused, because its address leads to the closed
    // port. The second row sets up no default list, so the fall-back has nothing to find. The last
    // two answer with status 200 and must fail on the body alone.
    const Case cases[] = {
        {"no answer", [&](PromoServer&) { return "http://127.0.0.1:" + std::to_string(closedPort) + "/"; }, 200, ""},
        {"both lists missing", [](PromoServer& s) { return s.Base(); }, 404, ""},
        {"a body that is not the list", [](PromoServer& s) { return s.Base(); }, 200, "<html>maintenance</html>"},
        {"the list of another shape", [](PromoServer& s) { return s.Base(); }, 200, R"({"Videos":"none"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server and a new world for each row keep requests, log messages and flags of one
        // failure out of the next. The world is declared last and so ends first.
        PromoServer s;
        s.Set(kListPath, c.listStatus, c.body);
        testkit::LogCapture log;
        PromoWorld w(c.base(s));
        PSDK::CrossPromotion::InitCrossPromotion();
        ASSERT_TRUE(w.RunUntil(PassOver));
        // Five more frames give a repeated failure message time to appear, so the count of one
        // below means once and not merely once so far.
        w.h().Step(5);
        EXPECT_EQ(log.Count("Download Cross Promotion File Config Failed"), 1) << log.Text();
        EXPECT_FALSE(CrossPromoFlag::ReadyToShowPromo());
        // Promo requests wait while this flag is set, so a failed pass has to clear it as well.
        EXPECT_FALSE(CrossPromoFlag::IsDownloading());
    }
}

TEST_F(PromoDownloadTest, AnEmptyListKeepsTheControllerAndMarksNoInternet) {
    server.Set(kListPath, 200, List(nlohmann::json::array()));
    testkit::LogCapture log;
    PromoWorld w(server.Base());
    PSDK::CrossPromotion::InitCrossPromotion();
    // Waits for the flag and not for PassOver, because after an empty list the downloader object
    // stays and PassOver would not come true.
    ASSERT_TRUE(w.RunUntil([] { return CrossPromoFlag::NoInternet(); }));
    EXPECT_TRUE(log.Has("Received data failed"));
    // A few more frames show that the object really stays and is not just removed a little later.
    w.h().Step(3);
    EXPECT_FALSE(PassOver());
    EXPECT_FALSE(CrossPromoFlag::ReadyToShowPromo());
}

TEST_F(PromoDownloadTest, AFailedVideoIsLeftOutWhileTheOthersArriveAndASlowOneIsWaitedFor) {
    // Replaces the answer from SetUp, so one of the three videos fails while the other two can
    // still arrive.
    server.Set("/a-float.mp4", 500, "");
    server.Set("/b-fixed.mp4", 200, blue, 0.8);  // slow
    server.Set(kListPath, 200, List(TwoGames()));
    testkit::LogCapture log;
    PromoWorld w(server.Base());
    PSDK::CrossPromotion::InitCrossPromotion();
    ASSERT_TRUE(w.RunUntil(PassOver));
    EXPECT_TRUE(log.Has("Http Error, please check url and try again: Alpha"));
    EXPECT_EQ(log.Count("Downloaded Video Error"), 1);
    auto cached = CacheController::GetCachePromoInfos();
    // Alpha stays in the cache although one of its two videos failed: the fixed path is recorded
    // and the float path left empty. The merge treats such an entry as incomplete and offers it
    // for download again.
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_TRUE(CacheController::IsFileExisted(Entry("Alpha").VideoFixedCache));
    EXPECT_TRUE(Entry("Alpha").VideoFloatCache.empty());
    EXPECT_TRUE(CacheController::IsFileExisted(Entry("Beta").VideoFixedCache));  // the slow one arrived
    EXPECT_TRUE(CrossPromoFlag::ReadyToShowPromo());                             // what arrived may be shown
    EXPECT_FALSE(CrossPromoFlag::IsDownloading());
}

TEST_F(PromoDownloadTest, StartingAgainEndsTheRunningPassAndItsDownloads) {
    // The delay of 2.0 keeps the first pass in the middle of its download when the second start
    // comes.
    server.Set("/a-fixed.mp4", 200, red, 2.0);
    server.Set(kListPath, 200, List(nlohmann::json::array({TwoGames()[0]})));
    PromoWorld w(server.Base());
    PSDK::CrossPromotion::InitCrossPromotion();
    // Without this wait the second start could come while the list is still being fetched, and no
    // video download would be interrupted.
    ASSERT_TRUE(w.RunUntil([] { return CrossPromoFlag::IsDownloading(); }));
    auto started = std::chrono::steady_clock::now();
    PSDK::CrossPromotion::InitCrossPromotion();  // a second start while videos download
    // Checked before the next frame: the restart clears the flag at once, and the new pass has not
    // reached its own videos yet.
    EXPECT_FALSE(CrossPromoFlag::IsDownloading());
    w.h().Step();
    // The limit of 1.5 seconds lies below the 2.0 of the slow answer, so a restart that waited for
    // the old download to finish would be expected to exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    // The new pass asks for the same slow video again, so it is given a larger limit.
    ASSERT_TRUE(w.RunUntil(PassOver, 15));
    EXPECT_TRUE(CrossPromoFlag::ReadyToShowPromo());
    // Neither the interrupted pass nor the new one may leave a controller behind.
    EXPECT_EQ(engine::FindObjectsOfType<PromoDownloadController>().size(), 0u);
}

TEST(PromoAddress, TheGameServersAddressUnlessTheSettingNamesAnother) {
    struct Case {
        const char* promo;
        const char* session;
        const char* want;
    };
    // Without a promo setting the address follows the session's: ws becomes http and wss becomes
    // https, host and port stay, and user data, path and query are dropped. A setting that is
    // present wins and keeps its path, gaining a closing slash. If its scheme is not accepted the
    // result is empty, with no return to the session address.
    const Case cases[] = {
        {"", "ws://127.0.0.1:3000", "http://127.0.0.1:3000/"},
        {"", "wss://play.example", "https://play.example/"},
        {"", "wss://play.example:8443/arena/?key=k", "https://play.example:8443/"},
        {"", "ws://player:secret@play.example:4000", "http://play.example:4000/"},
        {"", "ws://[::1]:3000", "http://[::1]:3000/"},
        {"", "not an address", ""},
        {"http://promo.example/ads", "ws://127.0.0.1:3000", "http://promo.example/ads/"},
        {"ftp://promo.example/", "ws://127.0.0.1:3000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.promo) + " | " + c.session);
        testkit::TempDir dir;
        // The settings must be on disk before the harness is built, because it starts from this
        // data folder.
        std::ofstream(dir.path + "/settings.json")
            << nlohmann::json{{"promo", {{"baseUrl", c.promo}}}, {"server", {{"address", c.session}}}}.dump();
        engine::WorldConfig config;
        config.dataDir = dir.path;
        testkit::Harness h(config);
        EXPECT_EQ(DownloadUtils::BaseUrl(), c.want);
    }
}
