// Eleven 14-body ragdolls stepped 1,000 times through our physics layer, against the same bodies in raw
// Box2D in the same process, interleaved. Two line-ups: apart (1.5 units between fighters), and close enough
// that neighbours' arms overlap (0.9 units) between two walls that keep the line pressed together, which is
// what a fight looks like. Reports for each the median over the runs of the cost ratio ours / raw (goal: at
// most 1.2).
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
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/RagdollSkeleton.h"

namespace {

using namespace engine;

constexpr int kFighters = 11;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
constexpr float kApart = 1.5f, kTouching = 0.9f;
float gSpacing = kApart;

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
    // One frame of exactly one fixed step: input, FixedUpdate, the physics step with its contacts, Update...
    void Step() { world->Frame(double(Time::kFixedStep)); }
    void Clear() { world.reset(); }
};

// Raw Box2D: the same bodies, shapes, masses, joints and filtering -------------------------------------

struct Raw {
    std::unique_ptr<b2World> world;

    // The capsule as our layer builds it: one convex outline of 8 corners, four on each rounded end.
    static void AddCapsule(b2Body* body, const LimbDef& s) {
        float diameter = s.horizontal ? s.size.y : s.size.x, length = s.horizontal ? s.size.x : s.size.y;
        float r = diameter / 2, half = length / 2 - r, slant = r / std::cos(b2_pi / 6);
        b2Vec2 axis = s.horizontal ? b2Vec2(1, 0) : b2Vec2(0, 1), side(-axis.y, axis.x);
        b2Vec2 corners[8];
        int n = 0;
        for (float e : {1.f, -1.f}) {
            b2Vec2 end = e * half * axis, out = e * axis, left = e * side;
            corners[n++] = end - r * left;
            corners[n++] = end + (slant * 0.8660254f) * out - (slant * 0.5f) * left;
            corners[n++] = end + (slant * 0.8660254f) * out + (slant * 0.5f) * left;
            corners[n++] = end + r * left;
        }
        b2PolygonShape outline;
        outline.Set(corners, n);
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.shape = &outline;
        body->CreateFixture(&def);
    }

    void Build() {
        world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        b2BodyDef gd;
        gd.position.Set(0, -0.5f);
        b2PolygonShape groundBox;
        groundBox.SetAsBox(30, 0.5f);
        world->CreateBody(&gd)->CreateFixture(&groundBox, 0);
        if (gSpacing == kTouching)
            for (float side : {-1.f, 1.f}) {
                b2BodyDef wd;
                wd.position.Set(side * WallX(), 5);
                b2PolygonShape wallBox;
                wallBox.SetAsBox(0.5f, 5);
                world->CreateBody(&wd)->CreateFixture(&wallBox, 0);
            }
        for (int f = 0; f < kFighters; ++f) {
            b2Vec2 at(FighterX(f), 0);
            std::vector<b2Body*> bodies;
            for (const LimbDef& s : kLimbs) {
                b2BodyDef bd;
                bd.type = b2_dynamicBody;
                bd.position = at + b2Vec2(s.centre.x, s.centre.y);
                bd.linearDamping = 1;
                bd.angularDamping = 2;
                bd.gravityScale = s.gravityScale;
                b2Body* body = world->CreateBody(&bd);
                AddCapsule(body, s);
                for (b2Fixture* fx = body->GetFixtureList(); fx; fx = fx->GetNext()) {
                    b2Filter filter = fx->GetFilterData();
                    filter.groupIndex = int16(-(f + 1));
                    fx->SetFilterData(filter);
                }
                b2MassData md;
                body->GetMassData(&md);
                float central = md.I - md.mass * b2Dot(md.center, md.center);
                float inertia = central * (s.mass / md.mass);
                md.I = inertia + s.mass * b2Dot(md.center, md.center);
                md.mass = s.mass;
                body->SetMassData(&md);
                if (s.parent >= 0) {
                    b2RevoluteJointDef jd;
                    b2Vec2 anchor = at + b2Vec2(s.joint.x, s.joint.y);
                    jd.Initialize(bodies[size_t(s.parent)], body, anchor);
                    jd.enableLimit = true;
                    jd.lowerAngle = s.lo * b2_pi / 180;
                    jd.upperAngle = s.hi * b2_pi / 180;
                    world->CreateJoint(&jd);
                }
                bodies.push_back(body);
            }
        }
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

double RunSeconds(auto& side) {
    side.Build();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) side.Step();
    auto t1 = std::chrono::steady_clock::now();
    side.Clear();
    return std::chrono::duration<double>(t1 - t0).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

struct Medians {
    double raw = 0, ours = 0, ratio = 0;
    size_t runs = 0;
};
Medians gApart, gTouching;

void BM_ElevenRagdolls_OursVsRaw(benchmark::State& state) {
    bool touching = state.range(0) != 0;
    gSpacing = touching ? kTouching : kApart;
    Ours ours;
    Raw raw;
    // Each run times both sides back to back, so a busy machine slows both; the median drops outliers.
    std::vector<double> raws, ourses, ratios;
    for (auto _ : state) {
        double r = RunSeconds(raw);
        double o = RunSeconds(ours);
        raws.push_back(r);
        ourses.push_back(o);
        ratios.push_back(o / r);
    }
    Medians& m = touching ? gTouching : gApart;
    m.raw = Median(raws);
    m.ours = Median(ourses);
    m.ratio = Median(ratios);
    m.runs = ratios.size();
    state.counters["raw_ms"] = m.raw * 1e3;
    state.counters["ours_ms"] = m.ours * 1e3;
    state.counters["ratio"] = m.ratio;
    state.counters["fighter_contacts"] = raw.touchingPairs;
}
BENCHMARK(BM_ElevenRagdolls_OursVsRaw)->ArgName("touching")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Init("", true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto [name, m] : {std::pair{"apart", &gApart}, std::pair{"touching", &gTouching}}) {
        if (m->runs == 0) continue;
        std::printf(
            "eleven ragdolls %s, %d steps, median of %zu runs: raw Box2D %.2f ms, ours %.2f ms, ratio ours/raw %.3f "
            "(goal at most 1.2: %s)\n",
            name, kSteps, m->runs, m->raw * 1e3, m->ours * 1e3, m->ratio, m->ratio <= 1.2 ? "ok" : "OVER");
    }
    return 0;
}
