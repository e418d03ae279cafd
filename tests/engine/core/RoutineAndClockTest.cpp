// Routines and scheduled actions under time scales, ownership, and the fixed-step rule.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// Counts finished waits in `done`. A plain wait adds 1 and the nested routine adds 10 more, so the
// total tells which bodies ran to their end.
struct Waiter : Behaviour {
    int done = 0;
    Routine WaitGame(float s) {
        co_await WaitForSeconds{s};
        ++done;
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        ++done;
    }
    // The inner wait adds 1 before this routine goes on to add 10, so 11 means both parts ran.
    Routine Nested() {
        co_await WaitGame(0.1f);
        done += 10;
    }
};

// Sums the delta time seen inside FixedUpdate, so that `simulated / steps` gives the average step
// size.
struct StepCounter : Behaviour {
    int steps = 0;
    double simulated = 0;
    void FixedUpdate() override {
        ++steps;
        simulated += Time::deltaTime;
    }
};
}  // namespace

struct RoutineCase {
    float timeScale;
    // Chooses the clock: true waits on real time, false on the scaled game time.
    bool realtime;
    bool expectDoneAfterOneSecond;
};

class RoutineScale : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineScale, WaitsFollowTheirClock) {
    testkit::Harness h;
    auto c = GetParam();
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    Time::timeScale = c.timeScale;
    // 0.9 s is waited for and 1.0 s of real time is run. At scale 0.5 the game clock reaches just
    // 0.5 s and at scale 0 it stands still, so those game waits are still pending, while a real
    // wait ends at any of the scales listed.
    w->StartCoroutine(c.realtime ? w->WaitReal(0.9f) : w->WaitGame(0.9f));
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(w->done, c.expectDoneAfterOneSecond ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScale,
                         ::testing::Values(RoutineCase{1, false, true}, RoutineCase{0.5f, false, false},
                                           RoutineCase{0, false, false}, RoutineCase{0, true, true},
                                           RoutineCase{0.5f, true, true}));

TEST(Routines, HalfScaleGameWaitTakesTwiceAsLong) {
    testkit::Harness h;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    Time::timeScale = 0.5f;
    w->StartCoroutine(w->WaitGame(0.5f));
    // 0.95 s of real time at half scale is 0.475 s of game time, just short of the 0.5 s wait. The
    // further 0.1 s brings it to 0.525 s.
    h.AdvanceSeconds(0.95);
    EXPECT_EQ(w->done, 0);
    h.AdvanceSeconds(0.1);
    EXPECT_EQ(w->done, 1);
}

TEST(Routines, StopByHandleAllAndWithOwner) {
    testkit::Harness h;
    auto* go = GameObject::Create("W");
    auto* w = go->AddComponent<Waiter>();
    // Two equal waits are started and one is stopped by its handle. A count of 1 shows that the
    // other one was left alone.
    auto a = w->StartCoroutine(w->WaitGame(0.1f));
    w->StartCoroutine(w->WaitGame(0.1f));
    w->StopCoroutine(a);
    h.AdvanceSeconds(0.2);
    EXPECT_EQ(w->done, 1);

    w->StartCoroutine(w->WaitGame(0.1f));
    w->StopAllCoroutines();
    h.AdvanceSeconds(0.2);
    // Still the 1 from the first part: the routine stopped with all the others never reached its
    // increment.
    EXPECT_EQ(w->done, 1);

    // Disabling the component does not stop its routines; deactivating the object does.
    w->StartCoroutine(w->WaitGame(0.1f));
    w->enabled = false;
    h.AdvanceSeconds(0.2);
    EXPECT_EQ(w->done, 2);
    // Enabled again so that the next routine can be stopped by the deactivation alone, not by the
    // state of the component.
    w->enabled = true;
    w->StartCoroutine(w->WaitGame(0.1f));
    // Switched off and straight on again with no frame between. The count stays at 2, so
    // deactivation ends the routine for good and activation does not resume it.
    go->SetActive(false);
    go->SetActive(true);
    h.AdvanceSeconds(0.2);
    EXPECT_EQ(w->done, 2);
}

TEST(Routines, NestedRoutineIsAwaited) {
    testkit::Harness h;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Nested());
    h.AdvanceSeconds(0.2);
    EXPECT_EQ(w->done, 11);
}

TEST(ScheduledActions, DroppedWithTheirOwner) {
    testkit::Harness h;
    int realFired = 0, gameFired = 0, orphan = 0;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    // With the game clock frozen, the real-time action fires within the second while the game-time
    // one stays pending. It is kept, not lost: once the scale is 1 again, 0.6 s covers its 0.5 s
    // delay.
    Time::timeScale = 0;
    w->ScheduleRealtime(0.5f, [&] { ++realFired; });
    w->ScheduleGameTime(0.5f, [&] { ++gameFired; });
    h.AdvanceSeconds(1);
    EXPECT_EQ(realFired, 1);
    EXPECT_EQ(gameFired, 0);
    Time::timeScale = 1;
    h.AdvanceSeconds(0.6);
    EXPECT_EQ(gameFired, 1);

    auto* doomed = GameObject::Create("Doomed")->AddComponent<Waiter>();
    doomed->ScheduleRealtime(0.2f, [&] { ++orphan; });
    // Destroyed before any frame runs, so the 0.2 s delay is still open when the owner goes. The
    // 0.5 s that follow would be ample for the action to fire had it survived.
    Destroy(doomed->gameObject());
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(orphan, 0);
}

struct StepCase {
    float scale;
    int steps;
    // Expected game time per step, in seconds. It is not looked at when no steps are expected.
    double stepSize;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

// The step size shrinks with the time scale and the step count does not: 60 frames of 1/60 s give
// 50 steps of 0.02 s at scale 1, and 50 steps of 0.02 * 0.2 = 0.004 s at scale 0.2. At scale 0
// there are no steps, though real time still advances by a second.
TEST_P(FixedSteps, FiftyStepsPerRealSecond) {
    testkit::Harness h;
    auto c = GetParam();
    auto* s = GameObject::Create("S")->AddComponent<StepCounter>();
    Time::timeScale = c.scale;
    h.Step(60);
    EXPECT_EQ(s->steps, c.steps);
    // No steps at scale 0, so the average would divide by zero.
    if (c.steps) {
        EXPECT_NEAR(s->simulated / s->steps, c.stepSize, 1e-6);
    }
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.0, 1e-9);
    EXPECT_NEAR(Time::time, c.scale * 1.0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(StepCase{1, 50, 0.02}, StepCase{0.2f, 50, 0.004}, StepCase{0, 0, 0}));

TEST(Routines, FloatDelaysEndOnTheFrameTheyName) {
    testkit::Harness h;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    // 0.1f is slightly more than 0.1 as a double, so an exact comparison with the sum of six
    // frames could push the end to a seventh. The wait has to end on the sixth all the same.
    w->StartCoroutine(w->WaitReal(0.1f));  // six frames of 1/60 s
    h.Step(5);
    EXPECT_EQ(w->done, 0);
    h.Step(1);
    EXPECT_EQ(w->done, 1);
}

namespace {
/// Records into `order` when each kind of wait ends.
struct Sequencer : Behaviour {
    // Not owned. It must be set before a routine resumes, since each one writes through it without
    // a check.
    std::vector<std::string>* order = nullptr;
    bool go = false;
    Routine Game(float s) {
        co_await WaitForSeconds{s};
        order->push_back("game");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        order->push_back("real");
    }
    // Waits for n frames one at a time, so it depends on neither clock.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
        order->push_back("frames");
    }
    Routine Until() {
        // The condition reads `go` through `this`, which lets the test choose the frame on which
        // this wait ends.
        co_await WaitUntil{[this] { return go; }};
        order->push_back("until");
    }
};

/// Starts a routine waiting on game time from its own OnDestroy.
struct LastWish : Behaviour {
    // Both pointers lead to variables outside the component, so the test can read them after the
    // component is destroyed.
    RoutineHandle* wish = nullptr;
    int* ran = nullptr;
    // Static, with the counter passed as an argument: the coroutine keeps its own copy of the
    // pointer and does not reach into the component being destroyed.
    static Routine Late(int* ran) {
        co_await WaitForSeconds{0.05f};
        ++*ran;
    }
    void OnDestroy() override { *wish = StartCoroutine(Late(ran)); }
};
}  // namespace

TEST(Routines, WaitsEndingOnOneFrameResumeInStartOrder) {
    // Each kind of wait, started in an order of their own, all ending on the same frame (frame 6 of 1/60 s
    // at time scale 1; the game clock alone at 0.5 needs twice the time).
    struct Case {
        float timeScale;
        std::vector<std::string> starts;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {1, {"until", "game", "frames", "real"}, {"until", "game", "frames", "real"}},
        {1, {"real", "frames", "game", "until"}, {"real", "frames", "game", "until"}},
        {0.5f, {"game", "real", "until", "frames"}, {"real", "until", "frames"}},
        {0, {"frames", "game", "until", "real"}, {"frames", "until", "real"}},
    };
    for (const Case& c : cases) {
        testkit::Harness h;
        Time::timeScale = c.timeScale;
        std::vector<std::string> order;
        auto* s = GameObject::Create("S")->AddComponent<Sequencer>();
        s->order = &order;
        for (const std::string& k : c.starts) {
            // 5.5 frames lies halfway between two frame ends, so rounding cannot move the end away
            // from frame 6. At scale 0.5 the game clock has covered 3 frames' worth by then, which
            // is why "game" is absent from the expected order.
            if (k == "game") s->StartCoroutine(s->Game(5.5f / 60));
            if (k == "real") s->StartCoroutine(s->Real(5.5f / 60));
            if (k == "frames") s->StartCoroutine(s->Frames(6));
            if (k == "until") s->StartCoroutine(s->Until());
        }
        for (int f = 1; f <= 5; ++f) h.world().Frame(1.0 / 60);
        EXPECT_TRUE(order.empty()) << c.timeScale;
        // Set between frames 5 and 6, so the condition first holds on the frame where the other
        // waits end.
        s->go = true;
        h.world().Frame(1.0 / 60);
        EXPECT_EQ(order, c.expected) << c.timeScale;
    }
}

TEST(Routines, RoutineStartedInItsOwnersOnDestroyGoesWithIt) {
    testkit::Harness h;
    auto* go = GameObject::Create("Go");
    auto* last = go->AddComponent<LastWish>();
    go->AddComponent<Waiter>();  // the object lives on, without the component
    RoutineHandle wish;
    int ran = 0;
    last->wish = &wish;
    last->ran = &ran;
    // OnDestroy runs inside this call, so `wish` is filled in by the time it returns.
    h.world().DestroyImmediate(last);
    ASSERT_TRUE(wish);
    // The handle refers to a routine that was really started, yet it is already stopped, without a
    // frame having to pass.
    EXPECT_FALSE(wish.IsRunning());
    // Well past the routine's 0.05 s wait, so `ran` would be 1 if it were still alive.
    h.AdvanceSeconds(0.2);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(go->IsAlive());
}
