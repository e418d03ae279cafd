// The cross-promotion on screen: the choice of the fixed promo's game with its capping, the promo canvas and card
// sizes, the full-screen promo playing a cached clip, and its taps (close, and the click that opens the store).
#include <filesystem>
#include <set>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/video/VideoPlayer.h"
#include "game/services/promo/CrossPromoFlag.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/PromoController.h"
#include "game/services/promo/PromoCreators.h"
#include "game/services/promo/VideoController.h"
#include "support/LogCapture.h"
#include "tests/game/services/promo/PromoTestKit.h"

using namespace promotest;

namespace {

/// Puts a game with a real fixed clip into the cache, as a finished download pass leaves it.
CrossGameItem CachedGame(const std::string& name, const std::string& package, const std::string& clip, int shows = 3,
                         int capping = 60) {
    CrossGameItem g;
    g.Name = name;
    g.PackageName = package;
    g.Version = "1";
    g.VideoFixedUrl = "https://cdn.example/" + name + ".mp4";
    g.MaxNumberToShow = shows;
    g.Capping = capping;
    const std::string file = CacheController::VideoFileName(PromoType::Fixed, g);
    EXPECT_TRUE(CacheController::WriteFile(file, std::vector<uint8_t>(clip.begin(), clip.end())));
    g.VideoFixedCache = CacheController::CachePath() + file;
    auto cached = CacheController::GetCachePromoInfos();
    cached.push_back(g);
    CacheController::WriteCachePromoInfos(cached);
    return g;
}

engine::GameObject* FixedPromo() { return engine::GameObject::Find("FixedPromo"); }

/// A float promo as a scene makes it in advance under the promo canvas: the video player and its card, hidden.
engine::GameObject* FloatPromoUnder(engine::Transform* canvas) {
    auto* promo = engine::GameObject::Create("FloatPromo", canvas);
    promo->SetActive(false);
    engine::RectTransform::Of(promo)->Place({1, 0.5f}, {-150, 0}, {240, 240});
    auto* video = promo->AddComponent<VideoController>();
    video->promoType = PromoType::Float;
    video->videoPlayer = promo->AddComponent<engine::VideoPlayer>();
    auto* card = engine::GameObject::Create("Content", promo->transform());
    engine::RectTransform::Of(card)->Stretch();
    card->AddComponent<DirectButton>()->videoController = video;
    auto* surface = engine::GameObject::Create("Surface", card->transform());
    engine::RectTransform::Of(surface)->Stretch();
    video->rawImage = surface->AddComponent<engine::RawImage>();
    return promo;
}

class PromoScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH; cannot make test clips";
        red = MakeClip(clips.path, "red", 160, 90);
        ASSERT_FALSE(red.empty());
        CrossPromoFlag::ReadyToShowPromo() = true;
    }
    testkit::TempDir clips;
    std::string red;
    PromoWorld w;
};

}  // namespace

TEST(PromoLayout, CardAndCanvasSizes) {
    engine::Vec2 card, surface;
    ASSERT_TRUE(VideoController::CardSize(1600, 900, card, surface));
    EXPECT_FLOAT_EQ(card.x, 880);
    EXPECT_FLOAT_EQ(card.y, 495);
    EXPECT_FLOAT_EQ(surface.x, 868);
    EXPECT_FLOAT_EQ(surface.y, 483);
    EXPECT_FALSE(VideoController::CardSize(0, 900, card, surface));
    EXPECT_FALSE(VideoController::CardSize(1600, 0, card, surface));

    struct Case {
        engine::Vec2 screen, reference;
    } cases[] = {{{1080, 2340}, {1080, 1920}},
                 {{2340, 1080}, {1920, 1080}},
                 {{1000, 1000}, {1920, 1080}},
                 {{1280, 720}, {1920, 1080}},
                 {{1999, 1000}, {1920, 1080}}};
    for (auto& c : cases) {
        auto layout = PromoCanvasLayout::For(c.screen);
        EXPECT_EQ(layout.referenceResolution.x, c.reference.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(layout.referenceResolution.y, c.reference.y) << c.screen.x << "x" << c.screen.y;
        // The reference layout fits inside the screen.
        float scale = engine::Canvas::ScaleFactorFor(c.screen, layout.referenceResolution, layout.matchWidthOrHeight);
        EXPECT_LE(layout.referenceResolution.x * scale, c.screen.x + 0.5f);
        EXPECT_LE(layout.referenceResolution.y * scale, c.screen.y + 0.5f);
    }
}

TEST_F(PromoScreenTest, AFixedPromoPlaysTheCachedClipOnASizedCardAndUsesUpAShow) {
    auto* device = &w.h().world().GetSystem<engine::RenderDevice>();
    ASSERT_TRUE(device->OpenOffscreen(1280, 720));
    CachedGame("Alpha", "com.alpha.game", red, 1);
    PSDK::CrossPromotion::ShowFixedPromo();
    w.h().Step(3);
    auto* promo = FixedPromo();
    ASSERT_NE(promo, nullptr);
    auto* card = engine::GameObject::Find("Content");
    ASSERT_NE(card, nullptr);
    // A 160 x 90 clip is 16:9.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(card)->sizeDelta.x, 880);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(card)->sizeDelta.y, 495);
    auto* surface = engine::GameObject::Find("VideoPlayer")->GetComponent<engine::RawImage>();
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(surface)->sizeDelta.y, 483);
    EXPECT_TRUE(promo->GetComponent<engine::VideoPlayer>()->isPlaying());
    EXPECT_TRUE(promo->GetComponent<engine::VideoPlayer>()->isLooping);
    // The screen's centre shows the clip's red.
    uint8_t px[4];
    ASSERT_TRUE(device->ReadPixel(640, 360, px));
    EXPECT_GT(px[0], 200);
    EXPECT_LT(px[1], 60);
    EXPECT_LT(px[2], 60);
    // Its one show is used up: the game is never chosen again.
    EXPECT_EQ(CacheController::GetCachePromoInfos()[0].MaxNumberToShow, 0);
    testkit::LogCapture log;
    PSDK::CrossPromotion::PromoLastShows().clear();
    PSDK::CrossPromotion::ShowFixedPromo();
    EXPECT_TRUE(log.Has("Have Not Fixed Promo Available To Show"));
}

TEST_F(PromoScreenTest, TwoRequestsChooseTwoGamesAndCappingLetsAGameBackOnRealTime) {
    CachedGame("Alpha", "com.alpha.game", red, 5, 10);
    CachedGame("Beta", "com.beta.game", red, 5, 10);
    std::set<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        PSDK::CrossPromotion::ShowFixedPromo();
        w.h().Step(2);
        ASSERT_NE(FixedPromo(), nullptr);
        shown.insert(FixedPromo()->GetComponent<VideoController>()->promoInfo.Name);
    }
    EXPECT_EQ(shown.size(), 2u);
    {
        testkit::LogCapture log;
        PSDK::CrossPromotion::ShowFixedPromo();
        EXPECT_TRUE(log.Has("Have Not Fixed Promo Available To Show"));
    }
    // Capping counts real seconds: a stopped or slowed game clock does not hold it back, and it is not over early.
    for (float scale : {0.f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::Time::timeScale = scale;
        testkit::LogCapture log;
        w.h().AdvanceSeconds(4);
        PSDK::CrossPromotion::ShowFixedPromo();
        EXPECT_TRUE(log.Has("Have Not Fixed Promo Available To Show"));
    }
    engine::Time::timeScale = 0;
    w.h().AdvanceSeconds(2.5);
    PSDK::CrossPromotion::ShowFixedPromo();
    EXPECT_EQ(PSDK::CrossPromotion::PromoLastShows().size(), 1u);  // both back; one chosen again
    engine::Time::timeScale = 1;
}

TEST_F(PromoScreenTest, NothingShowsBeforeSomethingIsReadyAndARequestWaitsForTheDownloads) {
    CachedGame("Alpha", "com.alpha.game", red);
    CrossPromoFlag::ReadyToShowPromo() = false;
    PSDK::CrossPromotion::ShowFixedPromo();
    w.h().Step(3);
    EXPECT_EQ(FixedPromo(), nullptr);
    EXPECT_EQ(CacheController::GetCachePromoInfos()[0].MaxNumberToShow, 3);

    PSDK::CrossPromotion::PromoLastShows().clear();
    CrossPromoFlag::IsDownloading() = true;
    PSDK::CrossPromotion::ShowFixedPromo();
    PSDK::CrossPromotion::PromoLastShows().clear();
    PSDK::CrossPromotion::ShowFixedPromo();  // a second request while the first waits: no second promo
    w.h().Step(5);
    EXPECT_EQ(FixedPromo(), nullptr);
    CrossPromoFlag::ReadyToShowPromo() = true;
    CrossPromoFlag::IsDownloading() = false;
    w.h().Step(3);
    EXPECT_EQ(engine::FindObjectsOfType<VideoController>().size(), 1u);

    testkit::LogCapture log;
    engine::Destroy(engine::GameObject::Find(PSDK::CrossPromotion::QuorvelPromoCanvas));
    w.h().Step();
    PSDK::CrossPromotion::HideFixedPromo();
    EXPECT_TRUE(log.Has("Promo Canvas not initial"));
}

TEST_F(PromoScreenTest, TapsCloseThePromoOrRecordTheClickAndOpenTheStorePage) {
    auto* device = &w.h().world().GetSystem<engine::RenderDevice>();
    ASSERT_TRUE(device->OpenOffscreen(1280, 720));
    CachedGame("Alpha", "com.alpha.game", red);
    PSDK::CrossPromotion::ShowFixedPromo();
    w.h().Step(3);
    ASSERT_NE(FixedPromo(), nullptr);
    const size_t opened = engine::Device::OpenedURLs().size();
    ASSERT_TRUE(engine::ScriptedUI::Click(engine::GameObject::Find("VideoPlayer")));
    w.h().Step(2);
    ASSERT_EQ(engine::Device::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Device::OpenedURLs().back(), "market://details?id=com.alpha.game");
    std::ifstream events(w.DataDir() + "/events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["event"], "cross_promotion_click");
    EXPECT_EQ(event["appId"], "com.alpha.game");
    EXPECT_EQ(event["campaign"], "cross_promotion_fixed_ads");
    EXPECT_TRUE(event["parameters"].empty());
    EXPECT_NE(FixedPromo(), nullptr);  // the click leaves the promo up

    ASSERT_TRUE(engine::ScriptedUI::Click(engine::GameObject::Find("CloseButton")));
    w.h().Step(2);
    EXPECT_EQ(FixedPromo(), nullptr);
    // An empty or malformed app id opens nothing and records nothing.
    ClickAdsHandler::OnClickFixedAds("");
    ClickAdsHandler::OnClickFixedAds("com.x;reboot");
    EXPECT_EQ(engine::Device::OpenedURLs().size(), opened + 1);
}

TEST_F(PromoScreenTest, APromoClosedBeforeItsVideoIsReadyStillUsedAShowAndABrokenClipStaysHidden) {
    CachedGame("Alpha", "com.alpha.game", "not a video at all");
    PSDK::CrossPromotion::ShowFixedPromo();
    w.h().Step(4);
    auto* promo = FixedPromo();
    ASSERT_NE(promo, nullptr);
    EXPECT_FALSE(engine::GameObject::Find("Content"));  // the card stays hidden
    EXPECT_FALSE(promo->GetComponent<engine::Image>()->enabled);
    EXPECT_EQ(CacheController::GetCachePromoInfos()[0].MaxNumberToShow, 2);
    engine::Destroy(promo);
    w.h().Step();
    EXPECT_EQ(FixedPromo(), nullptr);
}

TEST_F(PromoScreenTest, AFloatRequestWaitsForTheDownloadsAndRevealsTheFloatPromosOnlyWhenOneLeadsTheCanvas) {
    CachedGame("Alpha", "com.alpha.game", red);
    // Beta also has its small clip in the cache.
    CrossGameItem beta = CachedGame("Beta", "com.beta.game", red);
    const std::string file = CacheController::VideoFileName(PromoType::Float, beta);
    ASSERT_TRUE(CacheController::WriteFile(file, std::vector<uint8_t>(red.begin(), red.end())));
    auto cached = CacheController::GetCachePromoInfos();
    cached[1].VideoFloatCache = CacheController::CachePath() + file;
    CacheController::WriteCachePromoInfos(cached);

    auto* canvas = PromoCanvasCreator::Create();
    engine::Ref<engine::GameObject> promo(FloatPromoUnder(canvas->transform()));
    auto shown = [&] { return promo->activeSelf(); };

    // Nothing ready, or the last list empty: a request shows nothing and is not kept.
    for (auto [ready, noInternet] : {std::pair{false, false}, std::pair{true, true}}) {
        CrossPromoFlag::ReadyToShowPromo() = ready;
        CrossPromoFlag::NoInternet() = noInternet;
        PSDK::CrossPromotion::ShowFloatPromo();
        w.h().Step(3);
        EXPECT_FALSE(shown()) << ready << noInternet;
    }
    CrossPromoFlag::NoInternet() = false;
    CrossPromoFlag::ReadyToShowPromo() = true;

    // Two requests in a row while videos download: both wait, then the promo shows, playing the one small clip.
    CrossPromoFlag::IsDownloading() = true;
    PSDK::CrossPromotion::ShowFloatPromo();
    PSDK::CrossPromotion::ShowFloatPromo();
    w.h().Step(5);
    EXPECT_FALSE(shown());
    CrossPromoFlag::IsDownloading() = false;
    w.h().Step(3);
    ASSERT_TRUE(shown());
    auto* video = promo->GetComponent<VideoController>();
    EXPECT_EQ(video->promoInfo.Name, "Beta");
    EXPECT_EQ(video->videoPlayer->url, CacheController::CachePath() + file);
    EXPECT_TRUE(video->videoPlayer->isPlaying());
    EXPECT_EQ(CacheController::GetCachePromoInfos()[1].MaxNumberToShow, 3);  // a float show uses up nothing

    // Hidden and shown again, it plays the same game again.
    PSDK::CrossPromotion::HideFloatPromo();
    EXPECT_FALSE(shown());
    PSDK::CrossPromotion::ShowFloatPromo();
    w.h().Step(3);
    ASSERT_TRUE(shown());
    EXPECT_EQ(video->promoInfo.Name, "Beta");
    EXPECT_TRUE(video->videoPlayer->isPlaying());

    // A canvas led by a full-screen promo has no float promos to reveal.
    PSDK::CrossPromotion::HideFloatPromo();
    FixedPromoCreator::Initiate(canvas->transform(), cached[0]);
    promo->transform()->SetAsLastSibling();
    PSDK::CrossPromotion::ShowFloatPromo();
    w.h().Step(3);
    EXPECT_FALSE(shown());
}
