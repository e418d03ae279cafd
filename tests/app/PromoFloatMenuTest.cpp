// The menu's float promo card against our own game server started here: once the menu's promotion pass has made
// something ready the card plays the cached small clip of the one game that has one, in the free space of the menu,
// steps aside while a full-screen promo, the hero screen or a screen over the menu lies on it, and a tap on it records
// the float click and opens the game's store page. Offline, or with nothing cached, it never shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/screens/menu/MenuPromoCanvas.h"
#include "game/services/promo/CrossPromoFlag.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/VideoController.h"
#include "support/LayoutCheck.h"
#include "support/LoopbackGameServer.h"
#include "support/ShellGame.h"
#include "support/WholeGame.h"
#include "tests/game/services/promo/PromoTestKit.h"

namespace {
namespace fs = std::filesystem;
using namespace game::PelmarSDK::CrossPromotion;
using shelltest::ShellGame;

/// Our game server on a loopback port, serving the shipped promotion list and clips.
using OurServer = testkit::LoopbackGameServer;

/// The game at a window size, launched to a quiet menu with its settings naming `settings`.
void Launch(ShellGame& g, const nlohmann::json& settings) {
    std::ofstream(g.s.h.dataDir() + "/settings.json") << settings.dump();
    engine::Settings::Reload();
    g.LaunchToQuietMenu();
}

/// Steps frames (with a short real pause so the download workers answer) until `done`, at most `seconds` of wall time.
bool RunUntil(ShellGame& g, const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        g.s.h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// The live, shown object at `path` under the live object `root`.
engine::GameObject* Shown(const std::string& root, const std::string& path) {
    auto* top = engine::GameObject::Find(root);
    auto* t = top ? top->transform()->Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}
bool PassOver() { return !engine::GameObject::Find(PSDK::CrossPromotion::PromoDownloader); }
engine::GameObject* Card() { return engine::GameObject::Find("FloatPromo"); }
VideoController* CardVideo() {
    auto* card = Card();
    return card ? card->GetComponent<VideoController>() : nullptr;
}
/// The card is up and its clip plays.
bool Playing() {
    auto* v = CardVideo();
    return v && Shown("FloatPromo", "Content") && v->videoPlayer && v->videoPlayer->isPlaying();
}
game::MenuPromoCanvas* PromoCanvas() { return engine::FindObjectOfType<game::MenuPromoCanvas>(); }

std::string ShippedClip(const std::string& file) {
    return testkit::ReadWholeFile((fs::path(server::ServerConfig::DefaultPromoDir()) / "promo-videos" / file).string());
}

/// Runs the menu to the end of its pass, closes the full-screen promo it brings up, and waits for the card to play.
bool PassThenCard(ShellGame& g) {
    if (!RunUntil(g, [] { return PassOver() && (Shown("FixedPromo", "Content") || Playing()); })) return false;
    if (auto* close = Shown("FixedPromo", "Content/CloseButton")) g.Click(close);
    return RunUntil(g, Playing, 5);
}

using testkit::Count;
}  // namespace

TEST(PromoFloatMenu, TheCardPlaysTheCachedFloatClipInAFreeSpotAndStepsAsideForWhatCoversIt) {
    OurServer server;
    const struct {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}, {900, 1000}, {720, 1280}, {2340, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        ShellGame g(size.w, size.h);
        Launch(g, {{"server", {{"address", server.Address()}}}});
        auto* canvas = PromoCanvas();
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->gameObject()->name, "QuorvelPromoCanvas");
        EXPECT_FALSE(Card()) << "the card waits for the pass";

        // The first pass fetches the clips and brings up the full-screen promo: the card stays out of its way.
        ASSERT_TRUE(RunUntil(g, [] { return PassOver() && Shown("FixedPromo", "Content"); }));
        g.s.h.Step(2);
        EXPECT_EQ(Shown("FixedPromo", "Content")->transform()->Parent()->Parent(), canvas->transform());
        EXPECT_FALSE(Card());
        EXPECT_TRUE(canvas->SteppedAside());
        g.Click(Shown("FixedPromo", "Content/CloseButton"));
        ASSERT_TRUE(RunUntil(g, Playing, 5));

        // It plays the one cached small clip, named, and leaves the menu readable.
        auto* video = CardVideo();
        EXPECT_EQ(video->promoInfo.Name, "Sumo Wobble");
        const fs::path cache = fs::path(g.s.h.dataDir()) / "cache" / "QuorvelAds";
        EXPECT_EQ(fs::path(video->videoPlayer->url).parent_path(), cache / "Float");
        EXPECT_EQ(testkit::ReadWholeFile(video->videoPlayer->url), ShippedClip("sumo-wobble-float.mp4"));
        EXPECT_EQ(video->gameName->text, "Sumo Wobble");
        g.s.h.Step(20);
        EXPECT_TRUE(video->rawImage->texture) << "the clip's frames reach the card";
        const engine::Rect spot = engine::RectTransform::Of(Shown("FloatPromo", "Content"))->ScreenRect();
        EXPECT_NEAR(spot.w, canvas->Spot().w, 1);
        EXPECT_NEAR(spot.x, canvas->Spot().x, 1);
        EXPECT_NEAR(spot.y, canvas->Spot().y, 1);
        EXPECT_TRUE(spot.x >= 0 && spot.y >= 0 && spot.x + spot.w <= size.w && spot.y + spot.h <= size.h);
        for (auto* button : engine::FindObjectsOfType<game::UIButton>()) {
            const engine::Rect b = engine::RectTransform::Of(button)->ScreenRect();
            const bool apart = b.x + b.w <= spot.x + 1 || spot.x + spot.w <= b.x + 1 || b.y + b.h <= spot.y + 1 ||
                               spot.y + spot.h <= b.y + 1;
            EXPECT_TRUE(apart) << "the card covers " << button->gameObject()->name;
        }
        EXPECT_EQ(testkit::LayoutProblems({float(size.w), float(size.h)}), std::vector<std::string>{});
        g.s.Snapshot("menu_float_promo_" + std::to_string(size.w) + "x" + std::to_string(size.h));

        // The hero screen, drawn by the menu canvas under the promo canvas, covers the spot: the card steps aside
        // and comes back, playing, when it closes.
        g.Click(ShellGame::Find("BtnHeroes"));
        g.s.h.Step(30);
        EXPECT_FALSE(Card());
        g.Click(ShellGame::Find("BtnClose"));
        ASSERT_TRUE(RunUntil(g, Playing, 5));
    }
}

TEST(PromoFloatMenu, ATapOnTheCardRecordsTheFloatClickAndOpensTheStorePageAndAScreenOverTheMenuHidesIt) {
    OurServer server;
    ShellGame g;
    // The game clock stopped: the pass, the card and its clip run on frames and real time.
    struct TimeScaleGuard {
        ~TimeScaleGuard() { engine::Time::timeScale = 1; }
    } guard;
    engine::Time::timeScale = 0;
    Launch(g, {{"server", {{"address", server.Address()}}}});
    ASSERT_TRUE(PassThenCard(g));
    const double clipAt = CardVideo()->videoPlayer->time();
    g.s.h.Step(30);
    EXPECT_GT(CardVideo()->videoPlayer->time(), clipAt);

    const size_t opened = engine::Device::OpenedURLs().size();
    g.Click(Shown("FloatPromo", "Content"));
    ASSERT_EQ(engine::Device::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Device::OpenedURLs().back(), "market://details?id=com.ragdollarena.sumowobble");
    const std::string events = testkit::ReadWholeFile(g.s.h.dataDir() + "/events.jsonl");
    ASSERT_EQ(Count(events, "\"cross_promotion_click\""), 1) << events;
    const size_t line = events.rfind('\n', events.find("\"cross_promotion_click\"")) + 1;
    auto click = nlohmann::json::parse(events.substr(line, events.find('\n', line) - line));
    EXPECT_EQ(click["appId"], "com.ragdollarena.sumowobble");
    EXPECT_EQ(click["campaign"], "cross_promotion_float_ads");
    EXPECT_TRUE(click["parameters"].empty());
    EXPECT_TRUE(Playing()) << "the tap leaves the card up";

    // A screen loaded over the menu lies on the card's spot: hidden while it is up, back once it has gone.
    g.Click(ShellGame::Find("BtnSetting"));
    ASSERT_TRUE(g.RunUntilLoaded("Setting"));
    g.s.h.Step(30);
    EXPECT_FALSE(Card());
    g.Click(ShellGame::Find("BtnClose"));
    ASSERT_TRUE(RunUntil(g, [] { return engine::SceneManager::sceneCount() == 1 && Playing(); }, 5));
    // A later menu visit of the same game fetches no clip again and shows the card from the cache.
    engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(g.RunUntilActive("Menu"));
    ASSERT_TRUE(PassThenCard(g));
    EXPECT_EQ(CardVideo()->promoInfo.Name, "Sumo Wobble");
}

TEST(PromoFloatMenu, OfflineOrWithNoFloatClipCachedTheCardNeverShowsAndTheMenuWorks) {
    const std::string tankClip = ShippedClip("tank-tumble-fixed.mp4");
    ASSERT_FALSE(tankClip.empty());
    promotest::PromoServer promos;
    promos.Set(promotest::kListPath, 200,
               promotest::List(nlohmann::json::array(
                   {promotest::Game("Tank Tumble", "com.ragdollarena.tanktumble", promos.Url("/tank.mp4"), "")})));
    promos.Set("/tank.mp4", 200, tankClip);
    unsigned short closedPort = 0;
    {
        testkit::LoopbackHttpServer gone([](const std::string&) { return testkit::LoopbackHttpServer::Answer{}; });
        closedPort = gone.Port();
    }
    const struct {
        const char* what;
        nlohmann::json settings;
        bool ready;
    } cases[] = {
        {"no server answers", {{"server", {{"address", "ws://127.0.0.1:" + std::to_string(closedPort)}}}}, false},
        {"only a full-screen clip cached", {{"promo", {{"baseUrl", promos.Base()}}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellGame g;
        Launch(g, c.settings);
        ASSERT_TRUE(RunUntil(g, PassOver));
        EXPECT_EQ(CrossPromoFlag::ReadyToShowPromo(), c.ready);
        // Close the full-screen promo of the cached game, then give the card every chance to show.
        if (c.ready) {
            ASSERT_TRUE(RunUntil(g, [] { return Shown("FixedPromo", "Content"); }, 5));
            g.Click(Shown("FixedPromo", "Content/CloseButton"));
        }
        for (int f = 0; f < 120; ++f) {
            g.s.h.Step();
            ASSERT_FALSE(Shown("FloatPromo", "Content")) << "frame " << f;
        }
        // The menu goes on: a screen opens over it and closes.
        g.Click(ShellGame::Find("BtnSetting"));
        ASSERT_TRUE(g.RunUntilLoaded("Setting"));
        g.s.h.Step(30);
        g.Click(ShellGame::Find("BtnClose"));
        EXPECT_TRUE(RunUntil(g, [] { return engine::SceneManager::sceneCount() == 1; }, 5));
    }
}
