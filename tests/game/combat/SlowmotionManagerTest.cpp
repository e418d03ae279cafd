// Slow motion on SlowMotion texts (real-time lengths, pause, the engine's physics step) and the fight clock.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/SlowmotionManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/FightFlags.h"
#include "support/GameHarness.h"

using namespace game;
using engine::Time;

namespace {

struct Fight {
    testkit::GameHarness h;
    FightFlags flags;  // the fight's own (BadLogic.bReady)
    SlowmotionManager* m = nullptr;
    engine::Text* clock = nullptr;

    Fight() {
        auto* canvas = engine::UIBuilder::CreateCanvas("HUD");
        clock = engine::UIBuilder::CreateText("Clock", canvas->transform(), "00:00");
        m = engine::GameObject::Create("SlowmotionManager")->AddComponent<SlowmotionManager>();
        m->textTime = clock;
        h.Step();  // the manager starts
    }
    static void Post(const char* text) { PostEvent(EventID::SlowMotion, text); }
    void Frames(int n) { h.Step(n); }
};

/// Switches to a decimal-comma number format in both the C and the C++ locale for as long as it lives.
struct CommaLocale {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
    };
    std::locale saved;
    CommaLocale() : saved(std::locale::global(std::locale(std::locale::classic(), new Comma))) {
        for (const char* l : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, l)) break;
    }
    ~CommaLocale() {
        std::locale::global(saved);
        std::setlocale(LC_NUMERIC, "C");
    }
};

}  // namespace

TEST(SlowMotion, SecondTextIgnoredAndTheFirstEndsOnRealTime) {
    Fight f;
    Fight::Post("0.6_0.4");
    f.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.4f);
    f.Frames(1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f * 0.4f);  // the engine's physics step follows
    f.Frames(16);                                         // 0.3 s after the first text
    Fight::Post("2_0.1");
    f.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.4f);
    f.Frames(14);  // 0.55 s
    EXPECT_FLOAT_EQ(Time::timeScale, 0.4f);
    f.Frames(6);  // 0.65 s
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(f.m->bSlow);
    EXPECT_FLOAT_EQ(f.m->timeScale, 0.2f);  // back to the original
    f.Frames(120);                          // the ignored text left no end behind
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST(SlowMotion, TwoSecondsOfRealTimeAreAFifthOfASecondOnTheClock) {
    Fight f;
    BadLogic::bReady = true;
    f.Frames(1);  // the clock starts counting
    Fight::Post("2_0.1");
    double t0 = Time::time;
    f.Frames(120);
    EXPECT_NEAR(Time::time - t0, 0.2, 0.03);
    EXPECT_EQ(SlowmotionManager::timer, 0);
    f.Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    f.Frames(50);  // 0.78 s of game time more completes the first second
    EXPECT_EQ(SlowmotionManager::timer, 1);
    EXPECT_EQ(f.clock->text, "00:01");
}

TEST(SlowMotion, TextsAreReadWhateverTheLocaleAndBadOnesAreIgnored) {
    struct Case {
        const char* text;
        bool slow;
        float scale;
    } cases[] = {
        {"0.8_0.1", true, 0.1f}, {"0,8_0,1", true, 0.1f}, {" 1 _ 0.25 ", true, 0.25f}, {"abc", false, 0.2f},
        {"1_", false, 0.2f},     {"_0.2", false, 0.2f},   {"1_0.2_3", false, 0.2f},    {"-1_0.5", false, 0.2f},
        {"1_-0.5", false, 0.2f}, {"t", false, 0.2f},      {"", false, 0.2f},
    };
    CommaLocale comma;
    for (auto& c : cases) {
        Fight f;
        Fight::Post(c.text);
        EXPECT_EQ(f.m->bSlow, c.slow) << c.text;
        EXPECT_FLOAT_EQ(f.m->timeScale, c.scale) << c.text;
        f.Frames(1);
        EXPECT_FLOAT_EQ(Time::timeScale, c.slow ? c.scale : 1.f) << c.text;
    }
}

TEST(SlowMotion, APauseKeepsTheScaleAtZeroAndTheEndStillComesOnRealTime) {
    struct Case {
        int pausedFrames;
        float afterResume;
    } cases[] = {{60, 1.f}, {12, 0.4f}};  // paused past the end of "0.6_0.4", or resumed before it
    for (auto& c : cases) {
        Fight f;
        Fight::Post("0.6_0.4");
        f.Frames(6);
        BadLogic::PAUSE();
        for (int i = 0; i < c.pausedFrames; ++i) {
            f.Frames(1);
            ASSERT_EQ(Time::timeScale, 0.f) << "frame " << i << " of the pause";
            ASSERT_EQ(Time::deltaTime, 0.f);
        }
        BadLogic::UNPAUSE();
        f.Frames(1);
        EXPECT_FLOAT_EQ(Time::timeScale, c.afterResume) << c.pausedFrames;
        f.Frames(40);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << c.pausedFrames;
    }
}

TEST(SlowMotion, OnOffWordsAndOtherWritersOfTheScale) {
    Fight f;
    Time::timeScale = 0.5f;  // written by someone else while not paused: lasts one step
    f.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);

    Fight::Post("0.2_0.5");
    f.Frames(20);
    Fight::Post("T");  // after a timed one ended: the original scale, with no end of its own
    f.Frames(200);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.2f);
    Fight::Post("F");
    f.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);

    // "F" cuts a timed slow motion short; its pending end must not cut the next one short too.
    Fight::Post("0.6_0.4");
    f.Frames(6);
    Fight::Post("F");
    f.Frames(6);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    Fight::Post("2_0.1");
    f.Frames(60);  // well past the first one's end
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    f.Frames(70);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST(FightClock, CountsOnlyOnceReadyAndShowsMinutesAndSeconds) {
    Fight f;
    f.Frames(180);
    EXPECT_EQ(SlowmotionManager::timer, 0);
    EXPECT_EQ(f.clock->text, "00:00");
    BadLogic::bReady = true;
    f.h.AdvanceSeconds(75.05);
    EXPECT_EQ(SlowmotionManager::timer, 75);
    EXPECT_EQ(f.clock->text, "01:15");

    struct {
        double seconds;
        const char* text;
    } forms[] = {{0, "00:00"}, {59, "00:59"}, {75, "01:15"}, {3599, "59:59"}, {3600, "60:00"}};
    for (auto& c : forms) EXPECT_EQ(SlowmotionManager::TimeText(c.seconds), c.text);
}

TEST(FightClock, FreezeAndUnfreezeKeepExactlyOneCount) {
    Fight f;
    BadLogic::bReady = true;
    f.Frames(1);
    f.h.AdvanceSeconds(2.1);
    EXPECT_EQ(SlowmotionManager::timer, 2);
    Fight::Post("0.6_0.4");
    Fight::Post("FreezeTime");
    EXPECT_TRUE(f.m->bSlow);  // the slow motion runs on
    f.h.AdvanceSeconds(3);
    EXPECT_EQ(SlowmotionManager::timer, 2);
    Fight::Post("UnFreezeTime");
    f.h.AdvanceSeconds(0.9);
    EXPECT_EQ(SlowmotionManager::timer, 2);
    f.h.AdvanceSeconds(0.2);
    EXPECT_EQ(SlowmotionManager::timer, 3);
    Fight::Post("UnFreezeTime");  // already counting: still one count
    f.h.AdvanceSeconds(2);
    EXPECT_EQ(SlowmotionManager::timer, 5);
}

TEST(FightClock, UnfreezingBeforeTheFightIsReadyNeitherStartsNorDoublesTheClock) {
    Fight f;
    Fight::Post("FreezeTime");
    Fight::Post("UnFreezeTime");
    f.h.AdvanceSeconds(2);
    EXPECT_EQ(SlowmotionManager::timer, 0);

    Fight::Post("FreezeTime");
    BadLogic::bReady = true;
    f.Frames(6);
    Fight::Post("UnFreezeTime");
    f.h.AdvanceSeconds(4.05);
    EXPECT_EQ(SlowmotionManager::timer, 4);
}

TEST(FightClock, LeavingTheFight) {
    {
        Fight f;
        BadLogic::bReady = true;
        f.h.AdvanceSeconds(3.1);
        Fight::Post("FreezeTime");
        Fight::Post("1_0.2");
        f.Frames(1);
        engine::Destroy(f.m->gameObject());
        f.Frames(1);
        EXPECT_EQ(SlowmotionManager::timer, 3);  // the final time stays readable
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);   // the next screen does not run slowed
        EXPECT_EQ(Marlok::EventDispatcher::Instance()->ListenerCount(EventID::SlowMotion), 0);
    }
    {
        Fight f;
        EXPECT_EQ(SlowmotionManager::timer, 0);  // the next fight starts from 0
        Fight::Post("1_0.2");
        f.Frames(1);
        BadLogic::PAUSE();
        engine::Destroy(f.m->gameObject());
        f.Frames(1);
        EXPECT_EQ(Time::timeScale, 0.f);  // a pause is never overridden
    }
}
