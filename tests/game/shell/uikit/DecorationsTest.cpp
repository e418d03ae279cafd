// The self-running decorations: breathing, spinning, blinking, two-frame hands, bobbing boxes, page dots,
// the delayed "tap to continue" and the hero-card lights.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fighters/body/ConfigBase.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/uikit/AnimED.h"
#include "game/shell/uikit/AnimHand.h"
#include "game/shell/uikit/LightFade.h"
#include "game/shell/uikit/LocalPosition.h"
#include "game/shell/uikit/RoAnim.h"
#include "game/shell/uikit/Rotater.h"
#include "game/shell/uikit/ShowTapContinue.h"
#include "game/shell/uikit/StatusBar.h"
#include "game/shell/uikit/TalkBox.h"
#include "game/shell/uikit/UIScaler.h"
#include "support/UIKitTestSupport.h"

using namespace game;
using engine::GameObject;
using engine::UIBuilder;

// Runs each decoration for a measured time and compares its scale, angle, position, colour or
// visibility with the value its speed predicts. The components work by themselves once added and
// given their fields, so a test builds objects, advances the harness and reads the result. Most of
// it happens under BadLogic::PAUSE, which separates decorations on real time from Rotater, which
// stands still with the game. The last test puts several of them on one screen and takes a
// snapshot.
TEST(Decorations, BreathingScaleIsATriangleWaveInRealTime) {
    testkit::GameHarness h;
    auto* b = GameObject::Create("Badge")->AddComponent<UIScaler>();
    BadLogic::PAUSE();
    struct Point {
        double at;
        float scale;
    } points[] = {{0.5, 1.15f}, {1.0, 1.2f}, {1.5, 1.15f}, {2.0, 1.1f}, {3.0, 1.2f}};
    double now = 0;
    for (auto& p : points) {
        // The points are absolute times, so only the difference is advanced: 0.5 s for the first
        // four and 1 s for the last.
        h.AdvanceSeconds(p.at - now);
        now = p.at;
        // The wave changes by 0.1 a second, so 0.004 allows for about 0.04 s, a few frames.
        EXPECT_NEAR(b->transform()->LocalScale().x, p.scale, 0.004f) << p.at;
    }
    b->duration = 0;  // no length: it holds the top instead of dividing by zero
    h.Step();
    EXPECT_FLOAT_EQ(b->transform()->LocalScale().x, 1.2f);
}

TEST(Decorations, RotaterCountsGameTimeAndRoAnimRealTime) {
    testkit::GameHarness h;
    auto* rot = GameObject::Create("Saw")->AddComponent<Rotater>();
    auto* ro = GameObject::Create("Star")->AddComponent<RoAnim>();
    // Degrees per second about x, y and z.
    ro->angle = {0, 0, 90};
    h.AdvanceSeconds(1);
    // Rotater's default speed gives 100 degrees in one second; the tolerance of 2 covers a frame
    // more or less.
    EXPECT_NEAR(rot->transform()->LocalRotation(), 100, 2);
    EXPECT_NEAR(ro->transform()->LocalRotation(), 90, 2);
    BadLogic::PAUSE();
    // Read after the pause, so any later change happened during it: none for Rotater, 90 * 0.5 =
    // 45 degrees for RoAnim.
    float held = rot->transform()->LocalRotation(), turned = ro->transform()->LocalRotation();
    h.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(rot->transform()->LocalRotation(), held);
    EXPECT_NEAR(ro->transform()->LocalRotation(), turned + 45, 1);

    // A turn about y folds the width with the cosine.
    auto* flip = GameObject::Create("Coin")->AddComponent<RoAnim>();
    flip->angle = {0, 180, 0};
    h.AdvanceSeconds(0.5);  // a quarter turn
    // The turn is 180 * 0.5 = 90 degrees, whose cosine is 0. One frame is 3 degrees, and the
    // cosine of 87 is about 0.052, so 0.06 leaves room for a frame.
    EXPECT_NEAR(flip->transform()->LocalScale().x, 0, 0.06f);
    EXPECT_FLOAT_EQ(flip->transform()->LocalScale().y, 1);
}

TEST(Decorations, BlinkHandsAndDotsKeepTheirRhythmWhilePaused) {
    uikit::Screen s;
    BadLogic::PAUSE();
    auto* glow = UIBuilder::CreateImage("Glow", s.root(), engine::Color::White(), "ui/Glow");
    auto* blink = glow->gameObject()->AddComponent<AnimED>();
    std::vector<bool> shown;
    for (int i = 0; i < 3; ++i) {
        // The image starts visible and flips every 0.1 s, so the three samples read off, on, off.
        s.h.AdvanceSeconds(0.1);
        shown.push_back(glow->enabled);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    blink->enabled = false;
    s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(glow->enabled) << "keeps the state of the last flip";

    auto* hand = UIBuilder::CreateRect("Hand", s.root())->gameObject()->AddComponent<AnimHand>();
    auto* up = UIBuilder::CreateImage("Up", hand->transform(), engine::Color::White(), "ui/HandUp");
    auto* down = UIBuilder::CreateImage("Down", hand->transform(), engine::Color::White(), "ui/HandDown");
    hand->rects = {up->gameObject(), down->gameObject()};
    // Lets the hand settle on one of its two pictures before the swaps are counted.
    s.h.Step();
    int swaps = 0;
    bool last = up->gameObject()->activeSelf();
    // Thirty frames are half a second, so about five swaps; one more or less depends on where the
    // frames fall.
    for (int i = 0; i < 30; ++i) {
        s.h.Step();
        EXPECT_NE(up->gameObject()->activeSelf(), down->gameObject()->activeSelf()) << "exactly one frame shows";
        // Adds one when the first picture changed since the previous frame; the second is its
        // opposite, as checked above.
        swaps += up->gameObject()->activeSelf() != last;
        last = up->gameObject()->activeSelf();
    }
    EXPECT_GE(swaps, 4);  // every 0.1 s over half a second
    EXPECT_LE(swaps, 6);
    hand->enabled = false;
    hand->enabled = true;  // disabling stops it for good
    bool frozen = up->gameObject()->activeSelf();
    s.h.AdvanceSeconds(0.5);
    EXPECT_EQ(up->gameObject()->activeSelf(), frozen);

    auto* bar = UIBuilder::CreateRect("Dots", s.root())->gameObject()->AddComponent<StatusBar>();
    for (int i = 0; i < 5; ++i) {
        auto* dot = UIBuilder::CreateImage("Dot", bar->transform(), engine::Color::White(), "ui/Dot")
                        ->gameObject()
                        ->AddComponent<StatusDot>();
        // The mark is a child of the dot, so switching it leaves the dot itself visible.
        dot->rectActive = UIBuilder::CreateImage("On", dot->transform(), engine::Color::White(), "ui/DotActive")->gameObject();
        // Index counts by the order in this list, not by position on the screen.
        bar->statusDots.push_back(dot);
    }
    auto marks = [&] {
        std::string m;
        for (auto& d : bar->statusDots) m += d->rectActive->activeSelf() ? '1' : '0';
        return m;
    };
    // Counted from zero, so 2 lights the third dot.
    bar->Index(2);
    EXPECT_EQ(marks(), "00100");
    // There are five dots, so 7 matches none: an index out of range is accepted and clears the
    // row.
    bar->Index(7);
    EXPECT_EQ(marks(), "00000");
}

TEST(Decorations, TapToContinueTalkBoxAndLights) {
    testkit::GameHarness h;
    BadLogic::PAUSE();
    auto* button = GameObject::Create("TapToContinue");
    // Hidden beforehand, because the component's work is to switch it on.
    button->SetActive(false);
    auto* tap = GameObject::Create("Result")->AddComponent<ShowTapContinue>();
    tap->btn = button;
    EXPECT_FLOAT_EQ(tap->delay, ConfigBase::durationShowTapToContinue);
    // The checks at 0.8 s and 0.9 s enclose the delay, and the game is paused, so it runs in real
    // time.
    h.AdvanceSeconds(0.8);
    EXPECT_FALSE(button->activeSelf());
    h.AdvanceSeconds(0.1);
    EXPECT_TRUE(button->activeSelf());

    auto* box = GameObject::Create("Talk")->AddComponent<TalkBox>();
    // With no range in x the box moves in y alone: 10 units at 20 a second take 0.5 s each way.
    box->rangeX = 0;
    box->rangeY = 10;
    box->fSpeed = 20;
    h.Step();
    // Each starts beyond the opposite end, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: out in 0.5 s, back in 0.5 s, out again
        h.Step();
        float y = GetLocalPosition(box).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // Compared without a tolerance of its own: the box has to reach both ends and never pass them.
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 10);
    box->enabled = false;
    float y = GetLocalPosition(box).y;
    box->enabled = true;
    h.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(GetLocalPosition(box).y, y) << "stopped for good";

    // The card lights pulse in real time (the game is still paused here) behind the card they are played on.
    auto* pair = GameObject::Create("Cards")->AddComponent<EffectFocus_Select>();
    auto* lightObject = GameObject::Create("Focus");
    auto* image = lightObject->AddComponent<engine::Image>();
    // The pulse peaks at this alpha of 0.8, and the red checked later keeps its value.
    image->color = {1, 0.9f, 0.5f, 0.8f};
    auto* light = lightObject->AddComponent<LightFade>();
    pair->lightFocus = light;
    EXPECT_FALSE(lightObject->activeSelf());
    auto* card = GameObject::Create("Card");
    GameObject::Create("Face", card->transform());
    // Moves the light under the card as its first child. Siblings are drawn in order, so the face,
    // added earlier, ends up in front.
    pair->Focus(card->transform());
    EXPECT_TRUE(lightObject->activeSelf());
    EXPECT_EQ(light->transform()->Parent(), card->transform());
    EXPECT_EQ(card->transform()->GetChild(0), light->transform()) << "behind the card's face";
    // One frame in, the light is still almost dark: a pulse starts from zero, not from the image's
    // own alpha.
    h.Step();
    EXPECT_LT(image->color.a, 0.05f);
    // kHalf is the way from dark to full. A second one brings it back to dark, and half of one
    // more reaches 0.4, half of the peak.
    h.AdvanceSeconds(LightFade::kHalf);
    EXPECT_NEAR(image->color.a, 0.8f, 0.03f);
    EXPECT_FLOAT_EQ(image->color.r, 1);
    h.AdvanceSeconds(LightFade::kHalf);
    EXPECT_LT(image->color.a, 0.05f);
    h.AdvanceSeconds(LightFade::kHalf / 2);
    EXPECT_NEAR(image->color.a, 0.4f, 0.05f) << "and on again";
    pair->StopFocus();
    EXPECT_FALSE(lightObject->activeSelf());
    pair->Select(card->transform());  // no select light set: nothing happens
    pair->StopSelect();
}

TEST(Decorations, ALookAtThemAll) {
    uikit::Screen s;
    engine::World::Batch* batch = new engine::World::Batch;
    auto* star = UIBuilder::CreateImage("Star", s.root(), engine::Color::White(), "ui/Star");
    star->rectTransform()->SetSize({220, 220}).SetPosition({-600, 180});
    // At 60 degrees a second the star has turned 24 degrees when the picture is taken.
    star->gameObject()->AddComponent<RoAnim>()->angle = {0, 0, 60};
    auto* coin = UIBuilder::CreateImage("Coin", s.root(), engine::Color::White(), "ui/IconCoin");
    coin->rectTransform()->SetSize({180, 180}).SetPosition({-300, 180});
    // 120 * 0.4 = 48 degrees about y, so the coin appears at about two thirds of its width.
    coin->gameObject()->AddComponent<RoAnim>()->angle = {0, 120, 0};
    auto* glow = UIBuilder::CreateImage("Glow", s.root(), engine::Color::White(), "ui/Glow");
    glow->rectTransform()->SetSize({260, 260}).SetPosition({0, 180});
    glow->gameObject()->AddComponent<UIScaler>();
    auto* talk = UIBuilder::CreateImage("Talk", s.root(), engine::Color::White(), "ui/TalkBox");
    talk->rectTransform()->SetSize({480, 240}).SetPosition({420, 200});
    auto* words = UIBuilder::CreateText("Words", talk->transform(), "Tap to fight!", 50, engine::TextAnchor::MiddleCenter,
                                        {0.15f, 0.15f, 0.15f, 1});
    words->rectTransform()->Stretch({10, 70}, {-10, -10});
    auto* tb = talk->gameObject()->AddComponent<TalkBox>();
    tb->rangeY = 12;
    // 12 units at 30 a second take 0.4 s, so the snapshot comes as the box reaches its far end.
    tb->fSpeed = 30;
    auto* hand = UIBuilder::CreateRect("Hand", s.root());
    hand->SetSize({200, 200}).SetPosition({-300, -200});
    auto* up = UIBuilder::CreateImage("Up", hand->transform(), engine::Color::White(), "ui/HandUp");
    auto* down = UIBuilder::CreateImage("Down", hand->transform(), engine::Color::White(), "ui/HandDown");
    // Both pictures fill the same rectangle, so a swap does not shift the hand.
    up->rectTransform()->Stretch();
    down->rectTransform()->Stretch();
    hand->gameObject()->AddComponent<AnimHand>()->rects = {up->gameObject(), down->gameObject()};
    auto* dots = UIBuilder::CreateRect("Dots", s.root());
    dots->SetSize({400, 60}).SetPosition({200, -220});
    auto* bar = dots->gameObject()->AddComponent<StatusBar>();
    for (int i = 0; i < 5; ++i) {
        auto* d = UIBuilder::CreateImage("Dot", dots->transform(), engine::Color::White(), "ui/Dot");
        // Centres run from -160 to 160 in steps of 80, which keeps the five dots centred in the
        // row of 400.
        d->rectTransform()->SetSize({44, 44}).SetPosition({-160.f + 80.f * float(i), 0});
        auto* on = UIBuilder::CreateImage("On", d->transform(), engine::Color::White(), "ui/DotActive");
        on->rectTransform()->Stretch();
        auto* dot = d->gameObject()->AddComponent<StatusDot>();
        dot->rectActive = on->gameObject();
        bar->statusDots.push_back(dot);
    }
    delete batch;
    bar->Index(1);
    // Gives the animations time to leave their starting poses before the picture.
    s.h.AdvanceSeconds(0.4);
    s.Snapshot("decorations");
    // The second dot stays marked, since the row changes through Index and not with time.
    EXPECT_TRUE(bar->statusDots[1]->rectActive->activeSelf());
}
