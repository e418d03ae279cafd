// The skill kinds: when each strikes and slows the game (game time against real time, at half speed and at a
// standstill), launches without a target or cinematic, the punch's side, the explosives' hop, the wave's aim and
// the generic skill's start.
#include <gtest/gtest.h>

#include <cmath>

#include "SkillStage.h"
#include "engine/core/Random.h"
#include "game/combat/skills/AxePow.h"
#include "game/combat/skills/Hopper.h"
#include "game/combat/skills/LazePow.h"
#include "game/combat/skills/PunchPow.h"
#include "game/combat/skills/SharkPow.h"
#include "game/combat/skills/SkillPow.h"
#include "game/combat/skills/TNTPow.h"
#include "game/combat/skills/WavePow.h"

using namespace game;
using engine::Time;
using skilltest::Stage;

namespace {
constexpr double kFrame = 1.0 / 60;
}

// Hero at (-4, 0), enemy at (4, 0), the host (and so every skill before its launch) at the origin; time scale 0.5,
// so a game-time wait takes twice as long on the wall clock and a real-time wait does not.
TEST(SkillTiming, EachKindStrikesAndSlowsTheGameOnItsOwnClock) {
    struct Case {
        const char* hero;
        const char* kind;
        double strike;  // real seconds from the launch to BreakBody
        double slow;    // real seconds from the launch to the slow motion; negative: none
    } cases[] = {
        {"C1", "punch: 1.25 + 0.25 s of game time, then 0.3 s real", 3.0, 3.3},
        {"C8", "thunder: 0.75 s game, then 0.3 s real", 1.5, 1.8},
        {"C9", "wave: 0.5 s game, no slow motion", 1.0, -1},
        {"C4", "explosives: a 1 s hop, then 0.3 s of game time", 2.0, 2.6},
        {"C10", "axe: 8 units at 30 per game second, next frame + 0.3 s real", 8.0 / 30 / 0.5, 8.0 / 30 / 0.5 + kFrame + 0.3},
        {"C5", "generic: 20 units down at 45, next frame + 0.3 s real", 20.0 / 45 / 0.5, 20.0 / 45 / 0.5 + kFrame + 0.3},
        {"C11", "laser: rises 8.5 units at 15 to within 0.1, fires 2.25 s game, 0.3 s real", (8.5 - 0.1) / 15 / 0.5 + 4.5,
         (8.5 - 0.1) / 15 / 0.5 + 4.8},
        {"C14", "shark: rides 2.3 s game, rises 20 at 40, next frame + 0.3 s real", 5.6, 5.6 + kFrame + 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Stage s;
        s.Load(c.hero);
        Time::timeScale = 0.5f;
        double t0 = s.Launch();
        s.h.AdvanceSeconds(c.strike + 2);
        ASSERT_EQ(s.strikes.size(), 1u);
        EXPECT_NEAR(s.strikes[0] - t0, c.strike, 2.5 * kFrame);
        if (c.slow < 0) {
            EXPECT_TRUE(s.slows.empty());
        } else {
            ASSERT_EQ(s.slows.size(), 1u);
            EXPECT_NEAR(s.slows[0] - t0, c.slow, 2.5 * kFrame);
            EXPECT_EQ(s.slowTexts[0], "0.8_0.1");
        }
    }
}

TEST(SkillTiming, AtAStandstillGameTimeWaitsHoldWhileRealTimeWaitsRunOn) {
    // Nothing strikes while the game stands still: flights, rises, hops and game-time waits all hold.
    for (const char* hero : {"C1", "C4", "C5", "C8", "C9", "C10", "C11", "C14"}) {
        SCOPED_TRACE(hero);
        Stage s;
        s.Load(hero);
        Time::timeScale = 0;
        s.Launch();
        s.h.AdvanceSeconds(8);
        EXPECT_TRUE(s.strikes.empty());
        Time::timeScale = 1;  // and it goes on from where it stood
        s.h.AdvanceSeconds(6);
        EXPECT_EQ(s.strikes.size(), 1u);
    }
    // Stopped right after the strike: the thunder's real-time wait still brings its slow motion, the
    // explosives' game-time wait does not until the game runs again.
    struct Case {
        const char* hero;
        double strike;
        bool slowsWhileStopped;
    } cases[] = {{"C8", 0.75, true}, {"C4", 1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        Stage s;
        s.Load(c.hero);
        s.Launch();
        while (s.strikes.empty() && Stage::Now() < 5) s.h.Step();
        ASSERT_EQ(s.strikes.size(), 1u);
        Time::timeScale = 0;
        s.h.AdvanceSeconds(1);
        EXPECT_EQ(s.slows.size(), c.slowsWhileStopped ? 1u : 0u);
        Time::timeScale = 1;
        s.h.AdvanceSeconds(0.4);
        EXPECT_EQ(s.slows.size(), 1u);
    }
}

TEST(SkillLaunch, WithoutATargetOrACinematicOrOnceTheTargetIsGoneNothingStrikes) {
    for (const char* hero : {"C1", "C2", "C4", "C8", "C9", "C10", "C11", "C14"}) {
        SCOPED_TRACE(hero);
        {
            Stage s({}, /*cinematic=*/false);
            s.Load(hero);
            s.Launch();
            s.h.AdvanceSeconds(7);
            EXPECT_TRUE(s.strikes.empty());
            EXPECT_TRUE(s.slows.empty());
        }
        {
            Stage s;
            s.Load(hero);
            s.host->Attack(nullptr);
            s.h.AdvanceSeconds(7);
            EXPECT_TRUE(s.strikes.empty());
            EXPECT_TRUE(s.slows.empty());
        }
    }
    // The fighter destroyed while the skill is on its way: the flights and the rise stop quietly.
    for (const char* hero : {"C5", "C10", "C11", "C14", "C1"}) {
        SCOPED_TRACE(hero);
        Stage s;
        s.Load(hero);
        s.Launch();
        s.h.Step(2);
        engine::Destroy(s.enemy);
        s.h.AdvanceSeconds(7);
        EXPECT_TRUE(s.strikes.empty());
    }
}

// The side of the blow comes from where the target stands against the hero, not from the cinematic's side flag,
// which only its victory pose writes (after the strike).
TEST(PunchPow, TheBlowIsPlacedOnTheTargetFacingItFromTheHeroSide) {
    struct Case {
        float enemyX;
        float rotation;
    } cases[] = {{4, 180}, {-9, 0}, {-4, 0}};  // right of the hero, left of it, straight above it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemyX);
        Stage s;
        s.Load("C1");
        auto* punch = s.Skill<PunchPow>();
        ASSERT_TRUE(punch);
        EXPECT_EQ(punch->transform()->Parent(), s.hand->transform());  // it rides on the hand from its start
        EXPECT_EQ(punch->transform()->LocalPosition(), engine::Vec2{});
        s.enemy->transform()->SetPosition({c.enemyX, 1});
        CinematicLastHit::Instance()->isLeft = c.enemyX > -4;  // a stale flag that says the opposite
        s.Launch();
        s.h.AdvanceSeconds(1.3);
        auto* piece = punch->parS_Punch->transform()->Parent();
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->Parent(), nullptr);  // detached from the hand
        EXPECT_EQ(piece->Position(), (engine::Vec2{c.enemyX, 1}));
        EXPECT_FLOAT_EQ(piece->Rotation(), c.rotation);
        EXPECT_EQ(piece->LocalScale(), (engine::Vec2{1, 1}));
    }
}

TEST(Hopper, ArcsToWhereTheTargetStoodAndCallsBackOnceAtHalfSpeed) {
    testkit::GameHarness h;
    auto* hop = engine::GameObject::Create("Bundle")->AddComponent<Hopper>();
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({6, 0});
    auto* other = engine::GameObject::Create("Other");
    other->transform()->SetPosition({-6, 3});
    int calls = 0, otherCalls = 0;
    h.Step();
    Time::timeScale = 0.5f;
    hop->Attack(target->transform(), [&] { ++calls; });
    target->transform()->SetPosition({9, 2});  // it moves away: the hop keeps its destination
    float top = -1;
    double t0 = Stage::Now(), end = -1;
    for (int i = 0; i < 180; ++i) {
        h.Step();
        top = std::max(top, hop->transform()->Position().y);
        if (i == 30) hop->Attack(other->transform(), [&] { ++otherCalls; });  // in the air: ignored
        if (calls == 1 && end < 0) end = Stage::Now();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_FALSE(hop->hopping);
    EXPECT_NEAR(top, 1.5f, 0.01f);  // the arc's top, at half way
    EXPECT_NEAR(hop->transform()->Position().x, 6, 0.06f);
    EXPECT_NEAR(hop->transform()->Position().y, 0, 0.06f);
    EXPECT_NEAR(end - t0, 2.0, 2.5 * kFrame);  // 1 s of game time at half speed
    // A standstill holds it where it is; a hop of no length ends at once without dividing by zero.
    Time::timeScale = 0;
    engine::Vec2 landed = hop->transform()->Position();
    hop->Attack(other->transform(), [&] { ++otherCalls; });
    h.Step(60);
    EXPECT_EQ(hop->transform()->Position(), landed);
    EXPECT_EQ(otherCalls, 0);
    hop->hopping = false;
    hop->fDuration = 0;
    hop->Attack(other->transform(), [&] { ++otherCalls; });
    h.Step(3);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_TRUE(std::isfinite(hop->transform()->Position().x));
}

TEST(TNTPow, ASecondLaunchInTheAirIsIgnoredAndTheBundleExplodesWhereTheTargetStood) {
    Stage s;
    s.Load("C4");
    auto* tnt = s.Skill<TNTPow>();
    ASSERT_TRUE(tnt && tnt->tRenderer);
    EXPECT_FALSE(tnt->tRenderer->gameObject()->activeSelf());  // hidden until launched
    s.Launch();
    EXPECT_TRUE(tnt->tRenderer->gameObject()->activeSelf());
    EXPECT_EQ(tnt->transform()->Parent(), s.hero->transform());
    s.h.Step(20);
    s.enemy->transform()->SetPosition({10, 0});  // walks away
    s.Launch();                                  // and a second launch while the first is in the air
    s.h.AdvanceSeconds(2);
    EXPECT_EQ(s.strikes.size(), 1u);
    EXPECT_EQ(s.slows.size(), 1u);
    EXPECT_NEAR(tnt->transform()->Position().x, 4, 8.f / 60 + 0.01f);  // within the hop's last step
    EXPECT_FALSE(tnt->tRenderer->gameObject()->activeSelf());
    // Nothing is left waiting: the next launch is a whole new strike.
    s.Launch();
    s.h.AdvanceSeconds(2);
    EXPECT_EQ(s.strikes.size(), 2u);
    EXPECT_EQ(s.slows.size(), 2u);
    EXPECT_NEAR(tnt->transform()->Position().x, 10, 14.f / 60 + 0.01f);
}

TEST(WavePow, PointsItsXAxisAtTheTarget) {
    struct Case {
        engine::Vec2 to;
        float angle;
    } cases[] = {{{3, 0}, 0}, {{0, 2}, 90}, {{-1, 0}, 180}, {{0, -5}, -90}, {{2, 2}, 45}, {{-1, -1}, -135}, {{0, 0}, 0}};
    for (const auto& c : cases) {
        float a = WavePow::AimAngle({0, 0}, c.to);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.angle, 1e-3f) << c.to.x << "," << c.to.y;
    }
    // Launched: it starts on the hero's wave point, turned at the target; a target on that very point turns it by 0.
    struct Launch {
        engine::Vec2 enemy;
        float angle;
    } launches[] = {{{4, 1}, 0}, {{-4, 5}, 90}, {{-4, 1}, 0}};
    for (const auto& c : launches) {
        Stage s;
        s.Load("C9");
        s.enemy->transform()->SetPosition(c.enemy);
        s.Launch();
        auto* wave = s.Skill<WavePow>();
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->transform()->Parent(), s.wavePoint->transform());
        EXPECT_EQ(wave->transform()->Position(), (engine::Vec2{-4, 1}));
        EXPECT_NEAR(wave->transform()->Rotation(), c.angle, 1e-3f);
    }
}

TEST(SkillPow, StartsHighAboveTheTargetOnTheSideItsFlagsChoose) {
    struct Case {
        float targetX;
        bool random, arrow;
        int low, high;  // the start's x range, both ends included
    } cases[] = {
        {5, true, false, -12, -4}, {0, true, false, 3, 11},    {-3, true, false, 3, 11},   {5, true, true, -48, -40},
        {0, true, true, -33, -25}, {-3, true, true, -33, -25}, {7.5f, false, false, 0, 0}, {7.5f, false, true, 0, 0},
    };
    testkit::GameHarness h;
    auto* pow = engine::GameObject::Create("Pow")->AddComponent<SkillPow>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetX << " random " << c.random << " arrow " << c.arrow);
        pow->bRandomPos = c.random;
        pow->bArrow = c.arrow;
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 300; ++i) {
            engine::Vec2 p = pow->StartPosition({c.targetX, 1.5f});
            EXPECT_FLOAT_EQ(p.y, 21.5f);
            if (c.random) {
                EXPECT_EQ(p.x, std::round(p.x));  // a whole number
            }
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        if (c.random) {
            EXPECT_EQ(low, float(c.low));  // every end is reached
            EXPECT_EQ(high, float(c.high));
        } else {
            EXPECT_FLOAT_EQ(low, c.targetX - (c.arrow ? 36 : 0));
            EXPECT_FLOAT_EQ(high, low);
        }
    }
}
