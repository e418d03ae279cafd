// The daily star track: stars added and saved, the marker that opens the free wheel (one per call, the highest
// first, on real time), a complete track that stays full, the video star (nothing for a video not watched), the
// marker places, the day rollover, and the track's place at the bottom of a result screen's panel.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GiftManager.h"
#include "game/economy/SpinPopup.h"
#include "game/economy/StarTrack.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/uikit/WidgetKit.h"
#include "engine/render/RenderDevice.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
/// Stands in for the wheel popup (a screen above the economy): counts its openings and their mode.
class WheelProbe : public engine::Behaviour, public SpinPopup {
public:
    // Copies the global flag at the moment of showing, so a later reset of it does not change what
    // the test reads.
    void Show() override { free = BadLogic::bSpinFree; }
    bool free = false;
};

// Puts a star track on a result popup, with the wheel replaced by the probe and the video service
// by callbacks. SetStar takes the stars to add and whether reached markers may open now; the
// results are read from the save through Opened and from the scene through Wheels.
struct Track {
    uikit::Screen s;
    GifDropDailyManager* track = nullptr;
    engine::GameObject* screen = nullptr;
    bool ready = true, watch = true;
    std::vector<std::string> placements;
    // The saved stars and the complete flag are written first, so the track is attached and shown
    // with them already in place.
    explicit Track(int saved = 0, bool complete = false) {
        GameData::SetStarGif(saved);
        GameData::SetDailyGifRewarded(complete);
        Manager::Instance();
        GifDropDailyManager::RegisterTemplate();
        // Registered under the key of the real wheel, so opening the wheel creates a probe that
        // can be counted.
        engine::Resources::RegisterTemplate(GiftManager::kSpinTemplate, [] {
            auto* go = engine::GameObject::Create("WheelProbe");
            go->AddComponent<WheelProbe>();
            return go;
        });
        RewardedVideo::CheckVideoReward = [this] { return ready; };
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            cb(watch);
        };
        PopupParts parts = PopupBuilder::Create("Result", s.root(), {1000, 700}, "RESULT", false);
        screen = parts.popup->gameObject();
        screen->SetActive(true);
        track = GifDropDailyManager::AttachTo(screen->transform());
        track->Show();
        s.h.Step(2);
    }
    ~Track() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
        BadLogic::bSpinFree = false;
        // Time scale is global; a test that leaves it at 0 would stall scaled time in the tests
        // after it.
        engine::Time::timeScale = 1;
    }
    static size_t Wheels() { return engine::FindObjectsOfType<WheelProbe>(true).size(); }
    // Turns the saved flags mrk0 to mrk4 into a list of 1 and 0, where the position is the
    // marker's index.
    static std::vector<int> Opened() {
        std::vector<int> out;
        for (int k = 0; k < 5; ++k) out.push_back(GameData::GetGifRewarded("mrk" + std::to_string(k)) ? 1 : 0);
        return out;
    }
};
}  // namespace

// 2 + 1 = 3 stars reach the first marker. A delay on scaled time would never end at scale 0 and
// would take a full second at 0.5, so finding no wheel at 0.4 s and one at 0.6 s proves real time.
TEST(StarTrack, ReachedMarkerOpensTheFreeWheelHalfASecondLaterOnRealTime) {
    for (float scale : {0.f, 0.5f}) {
        Track t(2);
        engine::Time::timeScale = scale;
        t.track->SetStar({1, true});
        EXPECT_EQ(GameData::GetStarGif(), 3);
        EXPECT_EQ(Track::Opened(), (std::vector<int>{1, 0, 0, 0, 0})) << "saved before the wheel opens";
        // Waiting covers the gap between saving the marker and the wheel's appearance, and must
        // end once the wheel is there.
        EXPECT_TRUE(Manager::IsWaiting());
        EXPECT_TRUE(GifDropDailyManager::Busy());
        t.s.h.AdvanceSeconds(0.4);
        EXPECT_EQ(Track::Wheels(), 0u);
        t.s.h.AdvanceSeconds(0.2);
        ASSERT_EQ(Track::Wheels(), 1u) << "time scale " << scale;
        EXPECT_TRUE(engine::FindObjectOfType<WheelProbe>(true)->free);
        EXPECT_FALSE(Manager::IsWaiting());
    }
}

// The three stars arrive one after another, 6 to 9. The first reaches the marker at 7, which is
// then unlocked but not opened, because the opening is left to the last star.
TEST(StarTrack, AWinOfThreeStarsOpensOnlyOnItsLastStar) {
    Track t(6);
    t.track->AddWonStars(3);
    t.s.h.AdvanceSeconds(0.3);
    EXPECT_EQ(GameData::GetStarGif(), 7);
    EXPECT_TRUE(t.track->bUnlocked[1]);
    EXPECT_EQ(Track::Opened(), (std::vector<int>{0, 0, 0, 0, 0})) << "reached, not opened";
    t.s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(GameData::GetStarGif(), 9);
    EXPECT_EQ(Track::Opened()[1], 1);
    EXPECT_EQ(Track::Opened()[0], 0) << "one marker per call: the highest";
    t.s.h.AdvanceSeconds(0.6);
    EXPECT_EQ(Track::Wheels(), 1u);
}

// 13 stars reach the first three markers. With mrk0 already opened, the first call opens mrk2 and
// a later one mrk1; a call with false in between opens neither.
TEST(StarTrack, HighestMarkerFirstThenTheOneLeftAtTheNextCall) {
    Track t(13);
    // Written after the track was shown and still respected, so SetStar goes by the saved flag at
    // the time of the call.
    GameData::SetGifRewarded("mrk0", true);
    t.track->SetStar({0, true});
    EXPECT_EQ(Track::Opened(), (std::vector<int>{1, 0, 1, 0, 0}));
    t.track->SetStar({0, false});
    EXPECT_EQ(Track::Opened(), (std::vector<int>{1, 0, 1, 0, 0})) << "not late: nothing opens";
    t.track->SetStar({0, true});
    EXPECT_EQ(Track::Opened(), (std::vector<int>{1, 1, 1, 0, 0}));
    // A marker's click changes nothing.
    t.track->gifsTarget[3]->btn->Click();
    EXPECT_EQ(Track::Opened(), (std::vector<int>{1, 1, 1, 0, 0}));
}

// 24 + 2 = 26 passes the end at 25: the save keeps 26 and the fill stops at 1. The next star is
// not added, and the text then reads 25.
TEST(StarTrack, CompleteTrackStaysFullAndAddsNothing) {
    Track t(24);
    t.track->SetStar({2, false});
    EXPECT_EQ(GameData::GetStarGif(), 26) << "saved as counted";
    EXPECT_TRUE(GameData::GetDailyGifRewarded());
    auto* bar = t.track->toltalStar.get();
    EXPECT_FLOAT_EQ(bar->imgFill->fillAmount, 1);
    EXPECT_EQ(bar->textCurrent->text, "26");
    EXPECT_EQ(bar->textTotal->text, "/25");
    // Lets the effects of the first call run out, so the flash checked below can only come from
    // the second.
    t.s.h.AdvanceSeconds(0.3);
    t.track->SetStar({1, false});
    EXPECT_EQ(GameData::GetStarGif(), 26);
    EXPECT_EQ(bar->textCurrent->text, "25");
    EXPECT_FALSE(bar->imgEffect->enabled) << "no flash on a complete track";
    // A complete track still opens a marker left unopened when asked.
    t.track->SetStar({0, true});
    EXPECT_EQ(Track::Opened(), (std::vector<int>{0, 0, 0, 0, 1}));
}

// A video is ready here, so it is the saved complete flag that keeps the button blocked.
TEST(StarTrack, CompleteTrackOnANewScreenOffersNoVideoStar) {
    Track t(25, true);
    t.s.h.Step(3);
    EXPECT_FALSE(t.track->btnAddStar->btn->interactable);
    EXPECT_EQ(t.track->toltalStar->textCurrent->text, "25");
}

// The abandoned video leaves 2 stars and the button returns. The watched one makes 3, which also
// opens the first marker, and after that the button stays blocked although a video is still ready.
TEST(StarTrack, VideoStarOncePerShowingAndNothingForAnUnwatchedVideo) {
    Track t(2);
    t.s.h.Step(2);
    ASSERT_TRUE(t.track->btnAddStar->btn->interactable);
    t.watch = false;
    t.track->btnAddStar->Click();
    EXPECT_EQ(GameData::GetStarGif(), 2);
    t.s.h.Step(2);
    EXPECT_TRUE(t.track->btnAddStar->btn->interactable) << "back once a video is ready";
    t.watch = true;
    t.track->btnAddStar->Click();
    EXPECT_EQ(GameData::GetStarGif(), 3);
    EXPECT_EQ(Track::Opened()[0], 1) << "the video star may open a marker at once";
    t.s.h.Step(5);
    EXPECT_FALSE(t.track->btnAddStar->btn->interactable) << "one video star per showing";
    EXPECT_EQ(t.placements, (std::vector<std::string>{"addstar", "addstar"}));
}

TEST(StarTrack, MarkersSitAtTheirShareOfTheBar) {
    Track t;
    // Each place is the marker's target divided by 25, times the length 396.8. The first, at 3
    // stars, gives 0.12 x 396.8 = 47.616; the last, at 25, sits at the very end.
    const float xs[] = {47.616f, 111.104f, 206.336f, 301.568f, 396.8f};
    for (int k = 0; k < 5; ++k) {
        auto* m = t.track->gifsTarget[size_t(k)].get();
        EXPECT_NEAR(engine::RectTransform::Of(m->gameObject())->anchoredPosition.x, xs[k], 1e-3);
        EXPECT_EQ(m->textStar->text, std::to_string(int(t.track->targetStars[size_t(k)])));
    }
}

// Works on the save alone, without a track on screen. 20 stars on an incomplete track survive the
// first call, but are cleared once two roll flags are set; a complete track loses its stars, its
// complete flag and its opened marker.
TEST(StarTrack, DayRolloverClearsOnlyACompleteTrack) {
    uikit::Screen s;
    GameData::SetStarGif(20);
    GameData::SetGifRewarded("mrk2", true);
    GameData::ClearRoll();
    EXPECT_EQ(GameData::GetStarGif(), 20) << "an incomplete track keeps its stars";
    GameData::SetRollAction(1, "gRoll", true);
    GameData::SetRollAction(4, "gRoll", true);
    GameData::ClearRoll();
    EXPECT_EQ(GameData::GetStarGif(), 0) << "two roll flags clear it too";
    GameData::SetStarGif(26);
    GameData::SetDailyGifRewarded(true);
    GameData::SetGifRewarded("mrk4", true);
    GameData::ClearRoll();
    EXPECT_EQ(GameData::GetStarGif(), 0);
    EXPECT_FALSE(GameData::GetDailyGifRewarded());
    EXPECT_FALSE(GameData::GetGifRewarded("mrk4"));
}

TEST(StarTrack, SitsInsideThePanelBelowWhatItShows) {
    Track t;
    auto* frame = engine::RectTransform::Of(t.screen->transform()->Find("Frame")->gameObject());
    auto* panel = engine::RectTransform::Of(t.screen->transform()->Find("Frame")->Find("Panel")->gameObject());
    auto* track = engine::RectTransform::Of(t.track->gameObject());
    auto f = frame->CanvasRect(), p = panel->CanvasRect(), r = track->CanvasRect();
    // Compared as a ratio so that the canvas scale cancels out: the panel keeps its 530 units
    // while the frame measures 660 plus the band added for the track.
    EXPECT_NEAR(p.h / f.h, (700.f - 170) / (700 - 40 + GifDropDailyManager::kBand), 1e-3) << "the panel keeps its size";
    EXPECT_GE(r.x, f.x);
    EXPECT_LE(r.x + r.w, f.x + f.w);
    EXPECT_GE(r.y, f.y);
    // y grows upward here, so y + h is the track's top edge, which may pass the panel's lower edge
    // by half a unit at most.
    EXPECT_LE(r.y + r.h, p.y + 0.5f) << "below the panel";
}

TEST(StarTrack, MakesRoomBelowWhatReachesPastThePanel) {
    uikit::Screen s(960, 540);
    GifDropDailyManager::RegisterTemplate();
    PopupParts parts = PopupBuilder::Create("Result", s.root(), {1000, 700}, "RESULT", false);
    // Placed low in the content so that it reaches past the panel; the track then has to go below
    // this label, not just below the panel.
    auto* low = WidgetKit::Label("Low", parts.content->transform(), "LOW", 40, {0, -300}, {300, 100}, {0, 0, 0, 1});
    parts.popup->gameObject()->SetActive(true);
    auto* track = GifDropDailyManager::AttachTo(parts.popup->transform());
    ASSERT_TRUE(track);
    track->Show();
    s.h.AdvanceSeconds(1);
    auto l = low->rectTransform()->CanvasRect(), r = engine::RectTransform::Of(track->gameObject())->CanvasRect();
    auto f = parts.frame->CanvasRect();
    EXPECT_LE(r.y + r.h, l.y) << "no overlap";
    EXPECT_GE(r.y, f.y) << "inside the frame";
    // The frame grows to make room for the track, and this bounds the growth so that it still fits
    // the height of 1080.
    EXPECT_LE(f.h, 1080.f) << "on the reference screen";
}
