// 30 s of the Main fight headless with the autoplay bot driving the hero: simulated seconds per wall second,
// for the fight alone (game logic and physics, nothing drawn) and for the executable's own loop (frames drawn).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "game/fighters/control/AutoPlay.h"

namespace {

constexpr int kFrames = 1800;  // 30 s at 60 frames a second
const auto kDir = std::filesystem::temp_directory_path() / "ra-bench-fight-autoplay";

void BM_FightAutoplay30s(benchmark::State& state) {
    game::AutoPlay::bEnabled = true;
    spdlog::set_level(spdlog::level::warn);  // the fight's hit lines would swamp the report
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(kDir);
        engine::WorldConfig cfg;
        cfg.headless = true;
        cfg.seed = 1;
        cfg.assetsDir = RA_SOURCE_ASSETS;
        cfg.dataDir = kDir.string();
        auto world = std::make_unique<engine::World>(cfg);
        game::SetupGame(*world);
        engine::SceneManager::LoadScene("Main");
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) world->Frame(1.0 / 60.0);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(kDir);
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(double(state.iterations()) * 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightAutoplay30s)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FightAutoplay30sDrawn(benchmark::State& state) {
    engine::AppOptions o;
    o.headless = true;
    o.frames = kFrames;
    o.seed = 1;
    o.scene = "Main";
    o.assetsDir = RA_SOURCE_ASSETS;
    game::AutoPlay::bEnabled = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(kDir);
        o.dataDir = kDir.string();
        state.ResumeTiming();
        engine::App::Run(o, game::SetupGame, game::FirstSceneName());
        spdlog::set_level(spdlog::level::warn);
    }
    std::filesystem::remove_all(kDir);
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(double(state.iterations()) * 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightAutoplay30sDrawn)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
