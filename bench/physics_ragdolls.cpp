// Eleven 14-body ragdolls stepped 1,000 times through our physics layer, against the same bodies in raw
// Box2D in the same process. Reports the median over the runs of the cost ratio ours / raw (goal: at most 1.2).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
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
constexpr float kSpacing = 1.5f;

using LimbDef = testkit::LimbDef;
constexpr const auto& kLimbs = testkit::kRagdollLimbs;

float FighterX(int i) { return (float(i) - (kFighters - 1) / 2.f) * kSpacing; }

// Our layer ------------------------------------------------------------------------------------------

struct Ours {
    std::unique_ptr<World> world;
    void Build() {
        world = std::make_unique<World>();
        auto* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f});
        ground->AddComponent<BoxCollider2D>()->SetSize({60, 1});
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

    static void AddCapsule(b2Body* body, const LimbDef& s) {
        float diameter = s.horizontal ? s.size.y : s.size.x, length = s.horizontal ? s.size.x : s.size.y;
        float r = diameter / 2, half = length / 2 - r;
        b2Vec2 axis = s.horizontal ? b2Vec2(1, 0) : b2Vec2(0, 1);
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.filter.groupIndex = int16(-1);  // set per fighter below
        b2PolygonShape box;
        box.SetAsBox(half, r, b2Vec2(0, 0), std::atan2(axis.y, axis.x));
        b2CircleShape end;
        end.m_radius = r;
        def.shape = &box;
        body->CreateFixture(&def);
        def.shape = &end;
        end.m_p = half * axis;
        body->CreateFixture(&def);
        end.m_p = -half * axis;
        body->CreateFixture(&def);
    }

    void Build() {
        world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        b2BodyDef gd;
        gd.position.Set(0, -0.5f);
        b2PolygonShape groundBox;
        groundBox.SetAsBox(30, 0.5f);
        world->CreateBody(&gd)->CreateFixture(&groundBox, 0);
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
    void Clear() { world.reset(); }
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

double gRaw = 0, gOurs = 0, gRatio = 0;
size_t gRuns = 0;

void BM_ElevenRagdolls_OursVsRaw(benchmark::State& state) {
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
    gRaw = Median(raws);
    gOurs = Median(ourses);
    gRatio = Median(ratios);
    gRuns = ratios.size();
    state.counters["raw_ms"] = gRaw * 1e3;
    state.counters["ours_ms"] = gOurs * 1e3;
    state.counters["ratio"] = gRatio;
}
BENCHMARK(BM_ElevenRagdolls_OursVsRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Init("", true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRuns > 0) {
        std::printf(
            "eleven ragdolls, %d steps, median of %zu runs: raw Box2D %.2f ms, ours %.2f ms, ratio ours/raw %.3f "
            "(goal at most 1.2: %s)\n",
            kSteps, gRuns, gRaw * 1e3, gOurs * 1e3, gRatio, gRatio <= 1.2 ? "ok" : "OVER");
    }
    return 0;
}
