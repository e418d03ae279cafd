// One frame with 2,000 active components (Update and FixedUpdate): cost per callback.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime; }
    void FixedUpdate() override { angle -= engine::Time::deltaTime * 0.5f; }
};

void BM_FrameWith2000Components(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 200; ++i) {
        auto* go = engine::GameObject::Create("Obj" + std::to_string(i));
        for (int k = 0; k < 10; ++k) go->AddComponent<Spinner>();
    }
    // Frames of 0.02 s: every frame runs one physics step, so each component gets one Update and one FixedUpdate.
    world.Frame(0.02);
    for (auto _ : state) world.Frame(0.02);
    state.counters["ns_per_callback"] =
        benchmark::Counter(double(state.iterations()) * 4000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith2000Components)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
