// The real-time and per-frame tweens: they land exactly on their targets and run their callbacks once, a new
// request replaces the running one, and a zero speed or length ends at the target instead of never.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/Fader.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/Scaler.h"
#include "game/shell/uikit/X2Anim.h"
#include "support/GameHarness.h"

using namespace game;
using engine::GameObject;
using engine::Vec2;

TEST(Tweens, MoverArrivesInRealTimeAndReportsTheFrameAfter) {
    testkit::GameHarness h;
    h.Step();
    BadLogic::PAUSE();  // moves count real time
    auto* m = GameObject::Create("Toast")->AddComponent<Mover>();
    int first = 0, second = 0;
    m->_Move({50, 0}, 100, [&] { ++first; });  // 100/60 per frame, the first step at once: there after 29 frames
    h.Step(28);
    EXPECT_LT(m->transform()->LocalPosition().x, 50);
    h.Step();
    EXPECT_EQ(m->transform()->LocalPosition(), Vec2(50, 0));
    EXPECT_EQ(first, 0);
    h.Step();
    EXPECT_EQ(first, 1);
    h.Step(10);
    EXPECT_EQ(first, 1);

    m->_Move({50, 40}, 60, [&] { ++first; });
    h.Step(5);
    m->_Move({0, 0}, 1000, [&] { ++second; });  // replaces the running move: its callback never runs
    h.Step(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(m->transform()->LocalPosition(), Vec2(0, 0));

    // A UI object moves by its anchored position; a zero speed lands at once.
    auto* ui = GameObject::Create("Label");
    auto* rt = ui->AddComponent<engine::RectTransform>();
    auto* um = ui->AddComponent<Mover>();
    um->_Move({30, -20}, 0, [&] { ++second; });
    EXPECT_EQ(rt->anchoredPosition, Vec2(30, -20));
    h.Step();
    EXPECT_EQ(second, 2);
}

TEST(Tweens, ScalerStepsPerFrameAndLandsExactly) {
    testkit::GameHarness h;
    auto* s = GameObject::Create("Badge")->AddComponent<Scaler>();
    int done = 0;
    s->Scale(2, 0.25f, [&] { ++done; });
    std::vector<float> seen{s->transform()->LocalScale().x};
    for (int i = 0; i < 4; ++i) {
        h.Step();
        seen.push_back(s->transform()->LocalScale().x);
    }
    EXPECT_EQ(seen, (std::vector<float>{1.25f, 1.5f, 1.75f, 2, 2}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s->transform()->LocalScale(), Vec2(2, 2));

    // Down, passing the target by less than a step for one frame, then set exactly.
    s->Scale(0.5f, 0.2f, [&] { ++done; });
    h.Step(2);
    EXPECT_NEAR(s->transform()->LocalScale().x, 1.4f, 1e-6f);
    // A new tween first snaps the running one to its target; the dropped one never reports.
    s->Scale(1, 0.01f, [&] { done += 10; });
    EXPECT_FLOAT_EQ(s->transform()->LocalScale().x, 0.51f);
    h.Step(60);
    EXPECT_EQ(done, 11);
    EXPECT_EQ(s->transform()->LocalScale(), Vec2(1, 1));

    s->Scale(1, 0.01f, [&] { done += 100; });  // already there: at once, inside the call
    EXPECT_EQ(done, 111);
    s->Scale(3, 0, [&] { done += 1000; });  // no step: lands at once
    EXPECT_EQ(done, 1111);
    EXPECT_EQ(s->transform()->LocalScale(), Vec2(3, 3));
}

TEST(Tweens, FaderHandsEveryFrameAValueEndingExactlyOnTarget) {
    testkit::GameHarness h;
    h.Step();
    BadLogic::PAUSE();
    auto* f = GameObject::Create("Light")->AddComponent<Fader>();
    std::vector<int> values;
    int complete = 0;
    f->Fade([&](uint8_t v) { values.push_back(v); }, 255, 0, 1, [&] { ++complete; });
    h.Step(59);                      // the call took the first 1/60 s
    ASSERT_EQ(values.size(), 60u);   // one at the call, one per frame, the 60th when 1 s is up
    EXPECT_EQ(values.front(), 250);  // 255 - 255/60, cut toward zero
    EXPECT_EQ(values.back(), 0);
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
    EXPECT_EQ(complete, 0);
    h.Step();
    EXPECT_EQ(complete, 1);
    h.Step(5);
    EXPECT_EQ(values.size(), 60u);

    // A replaced fade never completes; a fade of no length hands its target at once.
    values.clear();
    f->Fade([&](uint8_t v) { values.push_back(v); }, 0, 255, 2, [&] { complete += 10; });
    h.Step(3);
    f->Fade([&](uint8_t v) { values.push_back(v); }, 9, 200, 0, [&] { complete += 100; });
    EXPECT_EQ(values.back(), 200);
    h.Step(200);
    EXPECT_EQ(complete, 101);

    // Without a completion the fade starts only while the fader's object is itself active.
    values.clear();
    f->gameObject()->SetActive(false);
    f->Fade([&](uint8_t v) { values.push_back(v); }, 0, 255, 1);
    f->gameObject()->SetActive(true);
    h.Step(10);
    EXPECT_TRUE(values.empty());
}

TEST(Tweens, X2AnimPulsesBetweenRestAndPeakWithRests) {
    testkit::GameHarness h;
    X2Anim* pulse;
    {
        engine::World::Batch batch;  // set up as a template is: the amplitude is known when it is enabled
        pulse = GameObject::Create("Button")->AddComponent<X2Anim>();
        pulse->valueS = 0.1f;
    }
    auto scale = [&] { return pulse->transform()->LocalScale().x; };
    std::vector<float> trace;
    for (int i = 0; i < 150; ++i) {
        h.Step();
        trace.push_back(scale());
    }
    // It may pass a target by less than a step for one frame, then it is set exactly and rests.
    float hi = *std::max_element(trace.begin(), trace.end()), lo = *std::min_element(trace.begin(), trace.end());
    EXPECT_LT(hi, 1.1f + 0.005f);
    EXPECT_GT(lo, 1.0f - 0.005f);
    auto longestRun = [&](float v) {
        int best = 0, run = 0;
        for (float x : trace) best = std::max(best, run = x == v ? run + 1 : 0);
        return best;
    };
    EXPECT_GE(longestRun(1.1f), 15);  // 0.25 s of rest at exactly the peak, and at exactly the rest scale
    EXPECT_LE(longestRun(1.1f), 17);
    EXPECT_GE(longestRun(1.0f), 15);
    for (size_t i = 1; i < trace.size(); ++i) EXPECT_LE(std::fabs(trace[i] - trace[i - 1]), 0.0051f) << i;

    pulse->enabled = false;
    float held = scale();
    h.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(scale(), held);
    pulse->transform()->SetLocalScale({1, 1});
    pulse->enabled = true;  // starts over with a grow step
    h.Step(4);
    EXPECT_GT(scale(), 1.0f);
    EXPECT_LE(scale(), 1.1f);
}
