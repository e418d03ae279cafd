// The tutorial hints' self-running widgets: the gliding knob and its button, the sweeping dial (its per-frame
// steps, its pauses in game time, its follower and its button), the delayed buttons of a two-page hint and the
// panel switch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/uikit/JoystickMoveAuto.h"
#include "game/shell/uikit/JoystickRotateAuto.h"
#include "game/shell/uikit/Step4Tutorial.h"
#include "support/GameHarness.h"

using namespace game;
using engine::GameObject;
using engine::Vec2;

namespace {
GameObject* Hidden(const char* name, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->SetActive(false);
    return go;
}

struct TimeScale {
    explicit TimeScale(float s) { engine::Time::timeScale = s; }
    ~TimeScale() { engine::Time::timeScale = 1; }
};
}  // namespace

TEST(TutorialWidgets, TheKnobGlidesBetweenItsEndsAndShowsItsButtonAtTheFirstArrival) {
    testkit::GameHarness h;
    TimeScale paused(0);  // the glide runs on real time
    auto* holder = GameObject::Create("Hint");
    auto* knob = GameObject::Create("Knob", holder->transform());
    knob->AddComponent<engine::RectTransform>();
    auto* button = Hidden("Tap", holder);
    auto* glide = holder->AddComponent<JoystickMoveAuto>();
    glide->pivot = engine::Ref<engine::Transform>(knob->transform());
    glide->btnTapToContinue = engine::Ref<engine::Transform>(button->transform());
    glide->targetA = {60, 0};
    glide->targetB = {-60, 0};
    glide->fSpeed = 120;  // two units a frame: A in 30 frames, then 60 frames to B
    h.Step();
    EXPECT_EQ(glide->count, 1);
    h.Step(29);
    EXPECT_FALSE(button->activeSelf());
    h.Step(2);  // arrived, and the frame after it sets off toward B
    EXPECT_EQ(glide->count, 2);
    EXPECT_TRUE(button->activeSelf());
    // A UI knob moves by its anchored position: 120 units at two a frame.
    auto* at = engine::RectTransform::Of(knob);
    int frames = 0;
    for (; frames < 100 && at->anchoredPosition != Vec2(-60, 0); ++frames) h.Step();
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_EQ(glide->count, 2);
    h.Step(2);
    EXPECT_EQ(glide->count, 3);  // back toward A, without end
    button->SetActive(false);
    h.Step(200);
    EXPECT_FALSE(button->activeSelf()) << "shown once, never again";
    EXPECT_GE(glide->count, 5);

    // A first end where the knob already is: the button shows right away.
    auto* other = GameObject::Create("Hint2");
    auto* knob2 = GameObject::Create("Knob", other->transform());
    auto* button2 = Hidden("Tap", other);
    auto* still = other->AddComponent<JoystickMoveAuto>();
    still->pivot = engine::Ref<engine::Transform>(knob2->transform());
    still->btnTapToContinue = engine::Ref<engine::Transform>(button2->transform());
    still->targetB = {40, 0};
    h.Step(2);
    EXPECT_TRUE(button2->activeSelf());
    EXPECT_TRUE(still->bActive);
}

TEST(TutorialWidgets, TheDialSweepsAFullTurnEachWayAFrameADegreeAndShowsItsButtonAtTheThird) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        testkit::GameHarness h;
        TimeScale ts(scale);
        auto* holder = GameObject::Create("Dial");
        auto* dial = GameObject::Create("Pivot", holder->transform());
        auto* follower = GameObject::Create("Sync", holder->transform());
        auto* button = Hidden("Button", holder);
        auto* rotate = holder->AddComponent<JoystickRotateAuto>();
        rotate->pivot = engine::Ref<engine::Transform>(dial->transform());
        rotate->pivotSync = engine::Ref<engine::Transform>(follower->transform());
        rotate->rectButton = engine::Ref<engine::Transform>(button->transform());
        rotate->zMin = 0;
        rotate->zMax = 360;
        rotate->speedRo = 1;
        rotate->fSmoothnes = 6;
        h.Step();
        EXPECT_FLOAT_EQ(dial->transform()->LocalRotation(), -1);
        h.Step(358);
        EXPECT_FLOAT_EQ(rotate->ztemp, -359);
        EXPECT_LT(follower->transform()->LocalRotation(), 0) << "the follower trails the dial";
        h.Step();
        EXPECT_FLOAT_EQ(rotate->ztemp, -360);  // 360 frames
        // It rests a frame and then half a second of game time: twice as many frames at half speed.
        const int rest = 1 + int(std::lround(JoystickRotateAuto::kPause / scale * 60));
        h.Step(rest - 2);
        EXPECT_FLOAT_EQ(dial->transform()->LocalRotation(), -360);
        EXPECT_EQ(rotate->count, 0);
        h.Step(3);
        EXPECT_EQ(rotate->count, 1);
        EXPECT_FALSE(rotate->isLeft);
        EXPECT_GT(rotate->ztemp, 0);
        EXPECT_LE(rotate->ztemp, 3);
        EXPECT_FALSE(button->activeSelf());
        for (int i = 0; i < 400 && rotate->ztemp < 360; ++i) h.Step();
        EXPECT_FLOAT_EQ(rotate->ztemp, 360);
        h.Step(rest - 2);
        EXPECT_FALSE(button->activeSelf());
        h.Step(3);
        EXPECT_EQ(rotate->count, 2);
        EXPECT_TRUE(button->activeSelf()) << "shown as the third sweep starts";
        EXPECT_LT(rotate->ztemp, 0);
    }
}

TEST(TutorialWidgets, TheDialStandsStillWhilePausedOrDisabled) {
    testkit::GameHarness h;
    auto* holder = GameObject::Create("Dial");
    auto* dial = GameObject::Create("Pivot", holder->transform());
    auto* rotate = holder->AddComponent<JoystickRotateAuto>();
    rotate->pivot = engine::Ref<engine::Transform>(dial->transform());
    rotate->speedRo = 90;
    h.Step(4);
    EXPECT_FLOAT_EQ(rotate->ztemp, -360);
    {
        TimeScale paused(0);  // the rest between sweeps is game time: it never ends while paused
        h.Step(300);
        EXPECT_EQ(rotate->count, 0);
    }
    h.Step(40);
    EXPECT_EQ(rotate->count, 1);
    rotate->enabled = false;
    const float at = rotate->ztemp;
    h.Step(60);
    EXPECT_FLOAT_EQ(rotate->ztemp, at);
}

TEST(TutorialWidgets, TheTwoPageHintShowsEachButtonAMomentAfterItsPage) {
    testkit::GameHarness h;
    TimeScale paused(0);  // real time: the buttons come while the game is paused too
    auto* holder = GameObject::Create("Hint");
    auto* page0 = GameObject::Create("Page0", holder->transform());
    auto* page1 = Hidden("Page1", holder);
    auto* btn0 = GameObject::Create("Btn0", page0->transform());
    auto* btn1 = GameObject::Create("Btn1", page1->transform());
    auto* step = holder->AddComponent<Step4Tutorial>();
    step->rects = {engine::Ref<GameObject>(page0), engine::Ref<GameObject>(page1)};
    step->btns = {engine::Ref<GameObject>(btn0), engine::Ref<GameObject>(btn1)};
    h.Step();
    EXPECT_FALSE(btn0->activeSelf());
    EXPECT_FALSE(btn1->activeSelf());
    h.AdvanceSeconds(0.8);
    EXPECT_FALSE(btn0->activeSelf());
    h.AdvanceSeconds(0.1);
    EXPECT_TRUE(btn0->activeSelf());
    EXPECT_FALSE(btn1->activeSelf());
    step->Next();
    EXPECT_FALSE(page0->activeSelf());
    EXPECT_TRUE(page1->activeSelf());
    h.AdvanceSeconds(0.8);
    EXPECT_FALSE(btn1->activeSelf());
    h.AdvanceSeconds(0.1);
    EXPECT_TRUE(btn1->activeSelf());

    // Destroyed before its moment: the button is dropped with it.
    auto* gone = GameObject::Create("Gone");
    auto* gonePage = GameObject::Create("Page0", gone->transform());
    auto* kept = GameObject::Create("Kept");
    kept->SetActive(false);
    auto* goneStep = gone->AddComponent<Step4Tutorial>();
    goneStep->rects[0] = engine::Ref<GameObject>(gonePage);
    goneStep->btns[0] = engine::Ref<GameObject>(kept);
    h.Step();
    engine::Destroy(gone);
    h.AdvanceSeconds(1);
    EXPECT_FALSE(kept->activeSelf());
}

TEST(TutorialWidgets, ThePanelSwitchSwapsTwoPartsForTwoOthers) {
    testkit::GameHarness h;
    auto* holder = GameObject::Create("Panel");
    std::array<GameObject*, 4> parts{GameObject::Create("A", holder->transform()), GameObject::Create("B", holder->transform()),
                                     Hidden("C", holder), Hidden("D", holder)};
    auto* sw = holder->AddComponent<StepTutorial>();
    for (size_t i = 0; i < 4; ++i) sw->rectSub[i] = engine::Ref<GameObject>(parts[i]);
    h.Step();
    sw->Next();
    EXPECT_FALSE(parts[0]->activeSelf());
    EXPECT_FALSE(parts[1]->activeSelf());
    EXPECT_TRUE(parts[2]->activeSelf());
    EXPECT_TRUE(parts[3]->activeSelf());
}
