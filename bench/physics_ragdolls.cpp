// Eleven 14-body ragdolls stepped 1,000 times through our physics layer, against the same bodies in raw
// Box2D in the same process, interleaved. Two line-ups: apart (1.5 units between fighters), and close enough
// that neighbours' arms overlap (0.9 units) between two walls that keep the line pressed together, which is
// what a fight looks like. Each line-up runs with sleeping allowed (as the game plays) and with sleeping off
// on both sides (every body is solved every step: the layer's own cost, whatever the bodies do). Reports for
// each the median over the runs of the cost ratio ours / raw (goal: at most 1.1) and the awake bodies per
// fighter per step on each side.
//
// The raw side is the same simulation, float for float (tests/support/RawRagdoll.h says how): Box2D is
// chaotic from a resting start, and a raw side built from the table's figures on a floor of Box2D's default
// friction once read as 15 % fewer awake bodies than in our layer. Both sides now step alike, with the same
// awake counts.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/RagdollSkeleton.h"
#include "tests/support/RawRagdoll.h"

namespace {

using namespace engine;

constexpr int kFighters = 11;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
constexpr float kApart = 1.5f, kTouching = 0.9f;
constexpr double kGoal = 1.1;
float gSpacing = kApart;
bool gSleeping = true;

using LimbDef = testkit::LimbDef;
constexpr const auto& kLimbs = testkit::kRagdollLimbs;

float FighterX(int i) { return (float(i) - (kFighters - 1) / 2.f) * gSpacing; }
/// Centre x of the walls at either end of a touching line-up (none when apart), 1 unit thick.
float WallX() { return FighterX(kFighters - 1) + 1.f; }

// Our layer ------------------------------------------------------------------------------------------

struct Ours {
    std::unique_ptr<World> world;
    void Build() {
        world = std::make_unique<World>();
        auto* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f});
        ground->AddComponent<BoxCollider2D>()->SetSize({60, 1});
        if (gSpacing == kTouching)
            for (float side : {-1.f, 1.f}) {
                auto* wall = GameObject::Create("Wall");
                wall->transform()->SetPosition({side * WallX(), 5});
                wall->AddComponent<BoxCollider2D>()->SetSize({1, 10});
            }
        for (int f = 0; f < kFighters; ++f) {
            Vec2 at{FighterX(f), 0};
            GameObject* root = nullptr;
            std::vector<Rigidbody2D*> bodies;
            for (const LimbDef& s : kLimbs) {
                GameObject* go = GameObject::Create(s.name, root ? root->transform() : nullptr);
                if (!root) root = go;
                go->transform()->SetPosition(at + s.centre);
                auto* rb = go->AddComponent<Rigidbody2D>();
                rb->SetMass(s.mass);
                rb->SetGravityScale(s.gravityScale);
                rb->SetLinearDrag(1);
                rb->SetAngularDrag(2);
                rb->SetCollisionGroup(f + 1);
                auto* cap = go->AddComponent<CapsuleCollider2D>();
                cap->SetSize(s.size);
                cap->SetDirection(s.horizontal ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical);
                if (s.parent >= 0) {
                    auto* hinge = go->AddComponent<HingeJoint2D>();
                    hinge->SetConnectedBody(bodies[size_t(s.parent)]);
                    hinge->SetAnchor(go->transform()->InverseTransformPoint(at + s.joint));
                    hinge->SetUseLimits(true);
                    hinge->SetLimits({s.lo, s.hi});
                }
                bodies.push_back(rb);
            }
        }
    }
    b2World& B2() { return world->GetSystem<PhysicsSystem>().B2World(); }
    // One frame of exactly one fixed step: input, FixedUpdate, the physics step with its contacts, Update...
    void Step() { world->Frame(double(Time::kFixedStep)); }
    void Clear() { world.reset(); }
};

// Raw Box2D: the same bodies, shapes, masses, joints and filtering -------------------------------------

struct Raw {
    std::unique_ptr<b2World> world;

    b2World& B2() { return *world; }

    void Build() {
        world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        testkit::RawStaticBox(*world, b2Vec2(0, -0.5f), 30, 0.5f);
        if (gSpacing == kTouching)
            for (float side : {-1.f, 1.f}) testkit::RawStaticBox(*world, b2Vec2(side * WallX(), 5), 0.5f, 5);
        for (int f = 0; f < kFighters; ++f) testkit::RawRagdoll(*world, b2Vec2(FighterX(f), 0), f + 1);
    }
    void Step() { world->Step(kDt, 8, 3); }
    void Clear() {
        // How many limbs of different fighters touch at the end (shows the touching line-up really touches).
        touchingPairs = 0;
        for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && c->GetFixtureA()->GetFilterData().groupIndex != c->GetFixtureB()->GetFilterData().groupIndex &&
                c->GetFixtureA()->GetBody()->GetType() == b2_dynamicBody &&
                c->GetFixtureB()->GetBody()->GetType() == b2_dynamicBody)
                ++touchingPairs;
        world.reset();
    }
    int touchingPairs = 0;
};

/// Awake dynamic bodies now.
int Awake(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
}

/// Seconds for the steps; `awake` gets the awake bodies per fighter per step (counted outside the timing).
double RunSeconds(auto& side, double& awake) {
    side.Build();
    side.B2().SetAllowSleeping(gSleeping);
    long awakeSum = 0;
    double seconds = 0;
    for (int i = 0; i < kSteps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        side.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        awakeSum += Awake(side.B2());
    }
    side.Clear();
    awake = double(awakeSum) / kSteps / kFighters;
    return seconds;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

struct Medians {
    double raw = 0, ours = 0, ratio = 0, rawAwake = 0, oursAwake = 0;
    size_t runs = 0;
};
Medians gMedians[2][2];  // [touching][sleeping]

void BM_ElevenRagdolls_OursVsRaw(benchmark::State& state) {
    bool touching = state.range(0) != 0;
    gSleeping = state.range(1) != 0;
    gSpacing = touching ? kTouching : kApart;
    Ours ours;
    Raw raw;
    // Each run times both sides back to back, so a busy machine slows both; the median drops outliers.
    std::vector<double> raws, ourses, ratios;
    double rawAwake = 0, oursAwake = 0;  // the same every run: both sides are deterministic
    for (auto _ : state) {
        double r = RunSeconds(raw, rawAwake);
        double o = RunSeconds(ours, oursAwake);
        raws.push_back(r);
        ourses.push_back(o);
        ratios.push_back(o / r);
    }
    Medians& m = gMedians[touching][gSleeping];
    m.raw = Median(raws);
    m.ours = Median(ourses);
    m.ratio = Median(ratios);
    m.runs = ratios.size();
    m.rawAwake = rawAwake;
    m.oursAwake = oursAwake;
    state.counters["raw_ms"] = m.raw * 1e3;
    state.counters["ours_ms"] = m.ours * 1e3;
    state.counters["ratio"] = m.ratio;
    state.counters["raw_awake_per_fighter"] = rawAwake;
    state.counters["ours_awake_per_fighter"] = oursAwake;
    state.counters["fighter_contacts"] = raw.touchingPairs;
}
// Interleaved by line-up: the plain run and the one without sleeping side by side.
BENCHMARK(BM_ElevenRagdolls_OursVsRaw)
    ->ArgNames({"touching", "sleeping"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Init("", true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int touching : {0, 1})
        for (int sleeping : {1, 0}) {
            const Medians& m = gMedians[touching][sleeping];
            if (m.runs == 0) continue;
            std::printf(
                "eleven ragdolls %s, sleeping %s, %d steps, median of %zu runs: raw Box2D %.2f ms, ours %.2f ms, "
                "ratio ours/raw %.3f (goal at most %.1f: %s); awake bodies per fighter per step raw %.2f, ours %.2f\n",
                touching ? "touching" : "apart", sleeping ? "on" : "off", kSteps, m.runs, m.raw * 1e3, m.ours * 1e3, m.ratio,
                kGoal, m.ratio <= kGoal ? "ok" : "OVER", m.rawAwake, m.oursAwake);
        }
    return 0;
}
