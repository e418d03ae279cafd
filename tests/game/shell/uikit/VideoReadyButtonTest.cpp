// The shared rewarded-video button: blocked until a video is ready (also while the game is paused), released
// once, armed again for the next request; and the ads service's absence.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
// Stands in for the ads service by filling the two static hooks of RewardedVideo. Both hooks
// capture this object, so the destructor empties them before it goes. It also puts the time scale
// back to 1, because the test changes that global value in each round.
struct Ads {
    bool ready = false;
    int polls = 0;
    std::vector<std::string> asked;
    Ads() {
        RewardedVideo::CheckVideoReward = [this] {
            ++polls;
            return ready;
        };
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            asked.push_back(placement);
            cb(true);
        };
    }
    ~Ads() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
        engine::Time::timeScale = 1;
    }
};

// The VideoReadyButton goes on last, onto an object that already carries the engine button and a
// registered UIButton. Blocked reads the state through that whole chain.
VideoReadyButton* MakeButton(engine::Transform* parent) {
    auto* b = engine::UIBuilder::CreateButton("Video", parent, "WATCH");
    auto* ui = b->gameObject()->AddComponent<UIButton>();
    ui->Register([] {});
    return b->gameObject()->AddComponent<VideoReadyButton>();
}
bool Blocked(VideoReadyButton* v) { return !v->button->btn->interactable; }
}  // namespace

TEST(VideoReadyButton, ReleasedOnceReadyAtAnyTimeScaleAndArmedAgain) {
    // Normal, paused and fast game time. A wait counted in game time would never end at scale 0.
    for (float scale : {1.f, 0.f, 2.5f}) {
        uikit::Screen s;
        Ads ads;
        engine::Time::timeScale = scale;
        auto* v = MakeButton(s.root());
        v->Arm();
        EXPECT_TRUE(Blocked(v));
        s.h.Step(5);
        EXPECT_TRUE(Blocked(v)) << "no video yet, scale " << scale;
        EXPECT_GE(ads.polls, 5) << "polled every frame, scale " << scale;
        ads.ready = true;
        s.h.Step();
        EXPECT_FALSE(Blocked(v)) << scale;
        EXPECT_FALSE(v->Waiting());
        // The count is taken after the release, so three more frames must leave it unchanged.
        int polls = ads.polls;
        s.h.Step(3);
        EXPECT_EQ(ads.polls, polls) << "polling ends once released";

        // The next request (a video not watched): blocked again until the next ready frame.
        ads.ready = false;
        // Arm is called again on the same component, so a release must not be final.
        v->Arm();
        s.h.Step(2);
        EXPECT_TRUE(Blocked(v));
        ads.ready = true;
        s.h.Step();
        EXPECT_FALSE(Blocked(v));
    }
}

TEST(VideoReadyButton, WithoutAnAdsServiceItStaysBlockedAndAskingAnswersNo) {
    uikit::Screen s;
    uikit::LogCapture log;
    auto* v = MakeButton(s.root());
    v->Arm();
    s.h.Step(3);
    EXPECT_TRUE(Blocked(v));
    EXPECT_FALSE(RewardedVideo::Ready());
    int answers = 0;
    // Starts as true, so the false checked below can only come from the callback.
    bool watched = true;
    RewardedVideo::Show(
        [&](bool w) {
            ++answers;
            watched = w;
        },
        "x2_coin_end");
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(watched);
    EXPECT_TRUE(log.Has("x2_coin_end"));
}
