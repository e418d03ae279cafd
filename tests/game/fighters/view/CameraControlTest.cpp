// The fight camera: following, the arena clamp, hit zooms counted in frames, shakes on real time, targets.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/fighters/view/CameraControl.h"
#include "game/shell/core/TaskUtil.h"
#include "support/GameHarness.h"

using namespace game;
using engine::Vec2;

namespace {

/// A fight camera on a 16:9 screen: view 13 high (23.1 wide), arena x in -30..30, y limits -8 and 20.
struct Arena {
    testkit::GameHarness h;
    engine::Camera* cam = nullptr;
    CameraControl* cc = nullptr;
    engine::Transform *top = nullptr, *bot = nullptr;

    explicit Arena(float xWidthLimit = 30, float topY = 20, float botY = -8, bool smooth = false) {
        top = engine::GameObject::Create("LimitTop")->transform();
        bot = engine::GameObject::Create("LimitBot")->transform();
        top->SetPosition({0, topY});
        bot->SetPosition({0, botY});
        engine::World::Batch batch;  // the scene's values are in place before the camera wakes
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<engine::Camera>();
        cc = go->AddComponent<CameraControl>();
        cc->xWidthLimit = xWidthLimit;
        cc->tLimitTop = top;
        cc->tLimitBot = bot;
        cc->bSmoothness = smooth;
        cc->duration = 0.5f;
    }
    engine::Transform* Target(Vec2 p) {
        auto* t = engine::GameObject::Create("Body")->transform();
        t->SetPosition(p);
        return t;
    }
    Vec2 Pos() const { return cc->transform()->Position(); }
};

}  // namespace

TEST(BattleCamera, AimsAtItsTargetsInsideTheArena) {
    Arena a;
    a.h.Step();
    EXPECT_FLOAT_EQ(a.cam->orthographicSize, 13);
    EXPECT_NEAR(a.cc->width, 13 * 16.f / 9.f, 1e-3);
    EXPECT_NEAR(a.cc->rangeX, 30 - 13 * 16.f / 9.f, 1e-3);
    EXPECT_FLOAT_EQ(a.cc->rangeYMax, 7);
    EXPECT_FLOAT_EQ(a.cc->rangeYMin, 5);
    EXPECT_EQ(a.Pos(), Vec2(0, 0));  // no targets: stays

    struct Case {
        const char* what;
        std::vector<Vec2> targets;
        bool followFirst;
        Vec2 want;
    } cases[] = {
        {"one", {{2, 6}}, false, {2, 6}},
        {"two: rangePlayer from the first toward the second", {{-2, 6}, {8, 6}}, false, {1, 6}},
        {"three: the average", {{-3, 5}, {3, 6}, {3, 7}}, false, {1, 6}},
        {"first only", {{-2, 6}, {8, 6}}, true, {-2, 6}},
        {"far right and high: clamped", {{100, 50}}, false, {30 - 13 * 16.f / 9.f, 7}},
        {"far left and low: clamped", {{-100, -50}}, false, {-(30 - 13 * 16.f / 9.f), 5}},
    };
    for (auto& c : cases) {
        a.cc->RemoveAllTarget();
        std::vector<engine::Transform*> made;
        for (Vec2 p : c.targets) made.push_back(a.Target(p));
        for (auto* t : made) a.cc->AddTarget(t);
        a.cc->AddTarget(made[0]);  // no duplicates
        a.cc->bFollowPlayer = c.followFirst;
        a.h.Step();
        EXPECT_NEAR(a.Pos().x, c.want.x, 1e-3) << c.what;
        EXPECT_NEAR(a.Pos().y, c.want.y, 1e-3) << c.what;
        EXPECT_NEAR(a.cc->target.x, c.want.x, 1e-3) << c.what;
        for (auto* t : made) engine::Destroy(t->gameObject());
    }
    a.h.Step(2);
    EXPECT_TRUE(a.cc->listTarget.empty());  // destroyed bodies are dropped
}

TEST(BattleCamera, AViewWiderThanTheArenaStaysCentredOnIt) {
    Arena a(/*xWidthLimit*/ 10, /*top*/ 6, /*bottom*/ -4);  // 23 wide and 26 high against 20 by 10
    auto* body = a.Target({8, 5});
    a.cc->AddTarget(body);
    for (Vec2 p : {Vec2{8, 5}, Vec2{-9, -3}, Vec2{0.5f, 100}}) {
        body->SetPosition(p);
        a.h.Step();
        EXPECT_NEAR(a.Pos().x, 0, 1e-4);
        EXPECT_NEAR(a.Pos().y, 1, 1e-4);  // halfway between the limits
    }
}

TEST(BattleCamera, EasesTowardTheTargetOnGameTime) {
    Arena a(30, 20, -8, /*smooth*/ true);
    a.cc->AddTarget(a.Target({5, 6}));
    a.h.Step();
    EXPECT_NEAR((a.Pos() - Vec2(0, 0)).Length(), 10.f / 60.f, 1e-4);
    engine::Time::timeScale = 0.5f;
    Vec2 before = a.Pos();
    a.h.Step();
    EXPECT_NEAR((a.Pos() - before).Length(), 5.f / 60.f, 1e-4);
    engine::Time::timeScale = 1;
    a.h.AdvanceSeconds(2);
    EXPECT_NEAR(a.Pos().x, 5, 1e-4);
    EXPECT_NEAR(a.Pos().y, 6, 1e-4);
}

TEST(BattleCamera, TheTrapFightShowsMore) {
    for (auto [count, size] : {std::pair{1, 13.f}, std::pair{2, 17.f}}) {
        testkit::GameHarness h;
        TaskUtil::SetInt("CountTrap", count);
        auto* go = engine::GameObject::Create("Main Camera");
        auto* cam = go->AddComponent<engine::Camera>();
        go->AddComponent<CameraControl>();
        EXPECT_FLOAT_EQ(cam->orthographicSize, size) << count;
    }
}

TEST(BattleCamera, HitZoomShrinksOverFiveSecondsHoldsAndComesBackInHalfASecond) {
    Arena a;
    a.h.Step();
    a.cc->ZoomIn(true);
    EXPECT_TRUE(a.cc->bZooming);
    a.h.Step(149);  // 150 steps of 0.01
    EXPECT_NEAR(a.cam->orthographicSize, 11.5f, 0.02f);
    EXPECT_NEAR(a.cc->height, a.cam->orthographicSize, 1e-5);
    a.cc->ZoomIn(true);  // during a zoom: neither restarted nor extended
    a.h.Step(151);
    EXPECT_NEAR(a.cam->orthographicSize, 10, 0.011f);
    EXPECT_NEAR(a.cc->width, a.cam->orthographicSize * 16 / 9.f, 1e-3);
    a.h.Step(27);  // holding (0.5 s of game time)
    EXPECT_NEAR(a.cam->orthographicSize, 10, 0.011f);
    a.h.Step(33 + 30);
    EXPECT_FLOAT_EQ(a.cam->orthographicSize, 13);
    a.h.Step(2);
    EXPECT_FALSE(a.cc->bZooming);
    EXPECT_FLOAT_EQ(a.cc->rangeYMax, 7);
}

TEST(BattleCamera, TheZoomStepsFollowRealTimeNotTheFrameCount) {
    Arena a;
    a.h.Step();
    a.cc->ZoomIn(true);
    for (int i = 0; i < 75; ++i) a.h.world().Frame(1.0 / 30.0);  // 2.5 s at 30 frames a second
    EXPECT_NEAR(a.cam->orthographicSize, 11.5f, 0.02f);
}

TEST(BattleCamera, ShakesOnRealTimeAroundTheFollowAndEndsWhereTheCameraBelongs) {
    Arena a;
    auto* body = a.Target({2, 6});
    a.cc->AddTarget(body);
    a.h.Step();
    engine::Time::timeScale = 0;  // paused: the shake still runs its real-time length
    for (int shake = 0; shake < 2; ++shake) {
        a.cc->ShakeCamera();
        EXPECT_EQ(a.cc->posOriginalShake, Vec2(2, 6));
        float largest = 0;
        for (int i = 0; i < 29; ++i) {
            a.h.Step();
            Vec2 off = a.Pos() - Vec2(2, 6);
            EXPECT_LE(std::max(std::fabs(off.x), std::fabs(off.y)), 1.1f * 0.25f + 1e-4f);
            largest = std::max(largest, off.Length());
        }
        EXPECT_GT(largest, 0.05f);  // the shake shows even without easing
        a.h.Step(2);
        EXPECT_EQ(a.Pos(), Vec2(2, 6)) << "shake " << shake;  // each lasts `duration`
    }
    engine::Time::timeScale = 1;
    a.cc->bSmoothness = true;
    a.cc->ShakeCamera();
    body->SetPosition({4, 6});  // the fighter moves during the shake: the camera ends on it, not where it began
    a.h.Step(40);
    EXPECT_NEAR(a.Pos().x, 4, 1e-4);
    EXPECT_NEAR(a.Pos().y, 6, 1e-4);
}

TEST(BattleCamera, AShakeDuringAZoomLetsTheZoomFinishAndLaterZoomsWork) {
    Arena a;
    a.h.Step();
    a.cc->ZoomIn(true);
    a.h.Step(60);
    a.cc->ShakeCamera();
    a.h.Step(300 + 30 + 35);
    EXPECT_FALSE(a.cc->bZooming);
    EXPECT_FLOAT_EQ(a.cam->orthographicSize, 13);
    a.cc->ZoomIn(true);
    a.h.Step(100);
    EXPECT_NEAR(a.cam->orthographicSize, 12, 0.02f);
}

TEST(BattleCamera, FinishingTargetAndFocusOnThePlayer) {
    Arena a;
    auto* player = a.Target({-4, 6});
    auto* enemy = a.Target({4, 6});
    auto* other = a.Target({0, 6});
    a.cc->AddTarget(player);
    a.cc->AddTarget(enemy);
    a.cc->ClearTarget(other);  // unlisted: nothing
    EXPECT_EQ(a.cc->listTarget.size(), 2u);
    a.cc->LastHitTarget(enemy);
    a.cc->LastHitTarget(player);  // once per fight
    a.cc->ClearTarget(enemy);     // the finishing target stays
    ASSERT_EQ(a.cc->listTarget.size(), 1u);
    EXPECT_EQ(a.cc->listTarget[0].get(), enemy);
    a.h.Step();
    EXPECT_EQ(a.Pos(), Vec2(4, 6));

    a.cc->ZoomIn(true);  // the burst's zoom is still running when the cinematic ends
    a.h.Step(100);
    a.cc->FocusPlayer(player);
    EXPECT_TRUE(a.cc->bSmoothness);
    a.h.Step(1000);
    EXPECT_NEAR(a.cam->orthographicSize, 3, 0.011f);  // 13 - 10, and it stays there
    EXPECT_TRUE(a.cc->bZooming);
    EXPECT_NEAR(a.Pos().x, -4, 1e-3);
}

TEST(BattleCamera, TellsWhetherAPointIsOnScreen) {
    Arena a;
    a.h.Step();
    float w = a.cc->width;
    EXPECT_TRUE(a.cc->bCheckTarget({0, 0}));
    EXPECT_TRUE(a.cc->bCheckTarget({w - 0.1f, 12.9f}));
    EXPECT_FALSE(a.cc->bCheckTarget({w + 0.01f, 0}));
    EXPECT_FALSE(a.cc->bCheckTarget({0, -13.5f}));
}

// The camera the control drives is kept between frames; when it goes, the control is without one (no zoom takes,
// nothing is on screen) and a Camera put on in its place is the one it drives.
TEST(BattleCamera, DrivesTheCameraThatReplacesAGoneOne) {
    Arena a;
    a.h.Step();
    a.h.world().DestroyImmediate(a.cam);
    a.h.Step();
    EXPECT_FALSE(a.cc->bCheckTarget({0, 0}));
    auto* next = a.cc->gameObject()->AddComponent<engine::Camera>();
    next->orthographicSize = 5;
    a.h.Step();
    EXPECT_TRUE(a.cc->bCheckTarget({0, 0}));
    a.cc->ZoomIn(true);
    a.h.Step(500);  // out again at the end: back to the base size on the new camera
    EXPECT_FLOAT_EQ(next->orthographicSize, 13);
    EXPECT_NEAR(a.cc->width, 13 * 16.f / 9.f, 1e-3);
}

TEST(BattleCamera, AZoomKeepsBothFightersAndTheFloorInView) {
    // Fighters reach 2 to each side of their torso and 3 above and below it; the floor line is 1 above the
    // bottom limit (-8). Zooms of 8 would shrink the view from 13 to 5.
    struct Case {
        const char* what;
        Vec2 hero, enemy;
        float wantSize;
        bool floorSeen;
    } cases[] = {
        {"standing side by side: the whole zoom", {-2, -4}, {3, -4}, 5, true},
        {"the enemy knocked high: the zoom stops where both and the floor fit", {-2, -4}, {2, 6}, 8, true},
        {"far apart: the zoom stops at the width that holds both", {-12, -4}, {12, -4}, 28 / 2.f / (16 / 9.f), true},
        {"one at the ceiling: no zoom, both bodies before the floor", {0, -3}, {0, 19}, 13, false},
        {"beside a wall: the reach through the wall needs no showing", {-29, -4}, {-25, -4}, 5, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.cc->frameSide = 2, a.cc->frameBelow = 3, a.cc->frameAbove = 3;
        a.cc->bFrameFloor = true, a.cc->floorInView = 1;
        a.cc->sizeZoom = 8, a.cc->speedZoomIn = 0.5f;
        auto* hero = a.Target(c.hero);
        auto* enemy = a.Target(c.enemy);
        a.cc->AddTarget(hero);
        a.cc->AddTarget(enemy);
        a.h.Step();
        a.cc->ZoomIn(true);
        a.h.Step(20);  // the zoom has shrunk as far as it may and holds
        ASSERT_TRUE(a.cc->bZooming);
        EXPECT_NEAR(a.cam->orthographicSize, c.wantSize, 0.01f);
        EXPECT_NEAR(a.cc->height, a.cam->orthographicSize, 1e-5);
        Vec2 at = a.Pos();
        auto inView = [&](Vec2 lo, Vec2 hi) {
            lo = {std::max(lo.x, -30.f), std::max(lo.y, -8.f)}, hi = {std::min(hi.x, 30.f), std::min(hi.y, 20.f)};
            return lo.x >= at.x - a.cc->width - 1e-3f && hi.x <= at.x + a.cc->width + 1e-3f &&
                   lo.y >= at.y - a.cc->height - 1e-3f && hi.y <= at.y + a.cc->height + 1e-3f;
        };
        for (Vec2 p : {c.hero, c.enemy}) EXPECT_TRUE(inView(p - Vec2{2, 3}, p + Vec2{2, 3})) << p.x << "," << p.y;
        EXPECT_EQ(at.y - a.cc->height <= -7 + 1e-3f, c.floorSeen);
        EXPECT_GE(at.y - a.cc->height, -8 - 1e-3f);  // never below the arena
    }
}

TEST(BattleCamera, TheZoomsFramingFollowsFightersThatMoveAndAnEasedCamera) {
    Arena a(30, 20, -8, /*smooth*/ true);
    a.cc->frameSide = 2, a.cc->frameBelow = 3, a.cc->frameAbove = 3;
    a.cc->bFrameFloor = true, a.cc->floorInView = 1;
    auto* hero = a.Target({-2, -4});
    auto* enemy = a.Target({3, -4});
    a.cc->AddTarget(hero);
    a.cc->AddTarget(enemy);
    a.h.AdvanceSeconds(3);  // eased onto them
    a.cc->sizeZoom = 8, a.cc->speedZoomIn = 0.5f;
    a.cc->ZoomIn(true);
    a.h.Step(20);
    EXPECT_NEAR(a.cam->orthographicSize, 5, 0.01f);
    enemy->SetPosition({3, 8});  // thrown up during the hold: the view opens up at once
    a.h.Step();
    EXPECT_NEAR(a.cam->orthographicSize, 9, 0.01f);  // -7 .. 11
    EXPECT_LE(a.Pos().y - a.cc->height, -7 + 1e-3f);
    EXPECT_GE(a.Pos().y + a.cc->height, 11 - 1e-3f);
    // Both thrown to the far side: the easing camera lags its target but not so far that they leave the view.
    hero->SetPosition({20, -4});
    enemy->SetPosition({24, -4});
    a.h.Step();
    EXPECT_LT(a.Pos().x, a.cc->target.x);  // still easing
    EXPECT_GE(a.Pos().x + a.cc->width, 26 - 1e-3f);
    EXPECT_LE(a.Pos().x - a.cc->width, 18 + 1e-3f);
    a.h.Step(30 + 80 + 5);  // the hold, then back out by 0.1 a step
    EXPECT_FALSE(a.cc->bZooming);
    EXPECT_FLOAT_EQ(a.cam->orthographicSize, 13);  // back to the base view
}

// The view keeps the fighters out of the joystick's strip on the left and the bars' strip at the top where
// they fit beside them; at the arena's edge the arena's clamp comes first.
TEST(BattleCamera, KeepsTheFightersClearOfTheHudStripsWhereTheArenaAllows) {
    struct Case {
        const char* what;
        Vec2 followed, other;
        float xWidthLimit;
        bool clear;  // the strips can be kept clear
    } cases[] = {
        {"the other fighter under the joystick", {0, 0}, {-8, 0}, 30, true},
        {"the other fighter under the top bars", {0, 0}, {2, 4.5f}, 30, true},
        {"against the left wall: the arena comes first", {-20, 0}, {-24, 0}, 25, false},
    };
    for (const auto& c : cases) {
        for (bool hud : {false, true}) {
            Arena a(c.xWidthLimit);
            a.cc->sizeOr = a.cc->sizeTemp = 5;
            a.cam->orthographicSize = 5;
            a.cc->UpdateSize();
            if (hud) {
                a.cc->hudLeft = 430;
                a.cc->hudTop = 200;
            }
            a.cc->AddTarget(a.Target(c.followed));
            a.cc->AddTarget(a.Target(c.other));
            a.cc->bFollowPlayer = true;
            a.h.Step(3);
            const float aspect = a.cam->aspect();
            const float left = 2 * a.cc->width * 430 / 1920, top = 2 * a.cc->height * 200 * aspect / 1920;
            const Vec2 view = a.Pos();
            const float minX = std::min(c.followed.x, c.other.x), maxY = std::max(c.followed.y, c.other.y);
            const bool clearLeft = minX >= view.x - a.cc->width + left - 1e-3f;
            const bool clearTop = maxY <= view.y + a.cc->height - top + 1e-3f;
            // Both fighters stay in view in every case.
            EXPECT_GE(minX, view.x - a.cc->width - 1e-3f) << c.what;
            if (hud) {
                EXPECT_EQ(clearLeft && clearTop, c.clear) << c.what << " at " << view.x << "," << view.y;
            } else if (c.clear) {
                EXPECT_FALSE(clearLeft && clearTop) << c.what << ": the case shows nothing without the strips";
            }
        }
    }
}
