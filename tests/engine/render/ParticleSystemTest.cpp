// Particle systems: bursts and rate on the game clock, lifetimes, caps, gravity, colour over life, simulation space.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTestScene.h"

using namespace engine;
using rendertest::Near;

namespace {
ParticleSystem* MakeSystem(Vec2 pos = {}) {
    auto* go = GameObject::Create("fx");
    go->transform()->SetPosition(pos);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->startLifetime = 10;
    return ps;
}
}  // namespace

TEST(ParticleSystem, BurstLivesAndDiesOnTime) {
    testkit::Harness h;
    auto* ps = MakeSystem();
    ps->loop = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0, 20}, {0.75f, 5}};
    h.Step();
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->isPlaying());
    h.Step(29);  // 29/60 s old
    EXPECT_EQ(ps->particleCount(), 20);
    h.Step();  // half a second: gone
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // the cycle has not ended
    h.Step(15);                    // past 0.75 s: the second burst
    EXPECT_EQ(ps->particleCount(), 5);
    h.Step(30);  // past the end of the cycle and the last particle's life
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Play starts a new cycle; Stop ends emission and leaves the living particles; Stop(true) clears them.
    ps->Play();
    h.Step();
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    h.Step(50);
    EXPECT_EQ(ps->particleCount(), 0);  // no second burst
    ps->Play();
    h.Step();
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, RateFollowsTheGameClockUnlessUnscaled) {
    testkit::Harness h;
    auto* scaled = MakeSystem();
    scaled->rateOverTime = 30;
    auto* unscaled = MakeSystem();
    unscaled->rateOverTime = 30;
    unscaled->useUnscaledTime = true;
    h.AdvanceSeconds(1);
    EXPECT_NEAR(scaled->particleCount(), 30, 1);
    EXPECT_NEAR(unscaled->particleCount(), 30, 1);
    Time::timeScale = 0;
    h.AdvanceSeconds(1);
    EXPECT_NEAR(scaled->particleCount(), 30, 1);  // frozen
    EXPECT_NEAR(unscaled->particleCount(), 60, 1);
    Time::timeScale = 0.5f;
    h.AdvanceSeconds(1);
    EXPECT_NEAR(scaled->particleCount(), 45, 1);
    // Looping: bursts fire again each cycle; the cap holds.
    auto* loop = MakeSystem();
    loop->duration = 0.5f;
    loop->bursts = {{0, 4}};
    loop->maxParticles = 10;
    Time::timeScale = 1;
    h.Step();
    EXPECT_EQ(loop->particleCount(), 4);
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(loop->particleCount(), 8);
    h.AdvanceSeconds(1);
    EXPECT_EQ(loop->particleCount(), 10);
}

TEST(ParticleSystem, SpeedRangeConeAndGravity) {
    testkit::Harness h;
    Random::InitState(3);
    auto* ps = MakeSystem();
    ps->transform()->SetRotation(-90);  // up points along +x
    ps->simulationSpace = ParticleSpace::World;
    ps->coneAngle = 0;
    ps->startSpeedMin = 2;
    ps->startSpeedMax = 4;
    ps->gravityModifier = 0.5f;
    ps->bursts = {{0, 50}};
    h.Step();
    ASSERT_EQ(ps->particleCount(), 50);
    std::vector<float> vx;
    float lo = 10, hi = 0;
    for (auto& p : ps->Particles()) {
        EXPECT_NEAR(p.velocity.y, 0, 1e-4);
        vx.push_back(p.velocity.x);
        lo = std::min(lo, p.velocity.x);
        hi = std::max(hi, p.velocity.x);
    }
    EXPECT_GE(lo, 2.f);
    EXPECT_LE(hi, 4.f);
    EXPECT_GT(hi - lo, 1.f);  // spread over the range
    h.Step(30);
    for (size_t i = 0; i < vx.size(); ++i) {
        auto& p = ps->Particles()[i];
        EXPECT_NEAR(p.velocity.x, vx[i], 1e-4);
        EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f * 0.5f, 1e-3);
        EXPECT_GT(p.position.x, 0.9f);
    }
}

TEST(ParticleSystem, DrawnInItsSpaceWithColourOverLife) {
    rendertest::Scene s;
    auto* local = MakeSystem({-2, 1.5f});
    auto* world = MakeSystem({-2, -1.5f});
    world->simulationSpace = ParticleSpace::World;
    for (auto* ps : {local, world}) {
        ps->bursts = {{0, 1}};
        ps->loop = false;
        ps->startSize = 1;
        ps->startLifetime = 2;
        ps->startColor = Color::Red();
        ps->endColor = Color{1, 0, 0, 0};
        ps->sprite = Sprite::Load("Shapes/Square");
    }
    s.Frame();
    EXPECT_TRUE(Near(s.At({-2, 1.5f}), 255, 0, 0));
    EXPECT_TRUE(Near(s.At({-2, -1.5f}), 255, 0, 0));
    // Move both emitters: local particles go along, world ones stay.
    local->transform()->SetPosition({2, 1.5f});
    world->transform()->SetPosition({2, -1.5f});
    s.harness.Step(59);  // one second of a two-second life: half faded
    s.Frame();
    EXPECT_TRUE(Near(s.At({2, 1.5f}), 128, 0, 0, 10));
    EXPECT_TRUE(Near(s.At({-2, 1.5f}), 0, 0, 0));
    EXPECT_TRUE(Near(s.At({-2, -1.5f}), 128, 0, 0, 10));
    EXPECT_TRUE(Near(s.At({2, -1.5f}), 0, 0, 0));
}
