// The Main fight headless with the autoplay bot driving the hero, as the game plays it.
//
// BM_Fight: one whole fight per iteration (a new World, the scene loaded, then frames until a fighter is
// defeated or 100 simulated seconds pass). Loading (World, set-up, scene, the first frame that starts
// everything) is timed apart from the fight frames. Reports simulated seconds per wall second of the fight
// frames against the goal of 1000, and the slowest frame and the first hit's frame against the median frame
// (goal: at most 2, no hitch). Beside it the physics-only ceiling of the same fights: simulated seconds per
// wall second of Box2D's own world steps alone (b2World times each step itself; a fight frame runs at most
// one step), and the fight's rate as a share of that ceiling (goal: at least 0.9). From the same timings, the
// mean fight frame split into Box2D's step and the game side (everything else of the frame).
//
// BM_ExecutableVsWorld: the executable's own headless loop (App::Run, nothing drawn) against the same number
// of frames run straight on a World, interleaved; goal: the executable within 10 % of the World.
//
// Each is repeated; the medians of the repetitions are what to read. CPU-time figures are printed beside the
// wall-clock ones because a busy machine stretches wall time but not the program's own CPU time.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/BenchTime.h"
#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/App.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/health/HealthScript.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFightFrames = 6000;  // 100 simulated seconds
constexpr int kFixedFrames = 3000;     // 50 simulated seconds, for the executable comparison
constexpr double kGoalSimPerWall = 1000;
constexpr double kGoalWorstVsMedian = 2;
constexpr double kGoalExecutableVsWorld = 1.1;
constexpr double kGoalVsCeiling = 0.9;
const auto kDir = std::filesystem::temp_directory_path() / "ra-bench-fight-autoplay";

using benchtime::CpuNow;
using benchtime::Median;
using benchtime::WallNow;

std::unique_ptr<engine::World> LoadFight() {
    std::filesystem::remove_all(kDir);
    engine::WorldConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    cfg.assetsDir = RA_SOURCE_ASSETS;
    cfg.dataDir = kDir.string();
    auto world = std::make_unique<engine::World>(cfg);
    game::SetupGame(*world);
    engine::SceneManager::LoadScene("Main");
    world->Frame(kFrame);  // every Start runs here: part of loading the fight
    return world;
}

bool Decided() {
    for (auto* s : game::StatusKv::Fighters())
        if (s && s->bOver) return true;
    return false;
}

/// Health of every fighter added up: it drops in the frame of a damaging hit.
float TotalHealth() {
    float sum = 0;
    for (auto* s : game::StatusKv::Fighters())
        if (auto* h = s ? s->GetComponent<game::HealthScript>() : nullptr) sum += h->health;
    return sum;
}

struct Medians {
    std::vector<double> simPerWall, simPerCpu, ceiling, vsCeiling, loadMs, worstVsMedian, firstHitVsMedian, executableVsWorld,
        executableVsWorldCpu, box2dUs, gameSideUs;
} gMedians;

void BM_Fight(benchmark::State& state) {
    game::AutoPlay::bEnabled = true;
    spdlog::set_level(spdlog::level::warn);  // the fight's hit lines would swamp the report
    double simulated = 0, fightWall = 0, fightCpu = 0, loadWall = 0, stepWall = 0;
    std::vector<double> worstVsMedian, firstHitVsMedian, frameUs;
    for (auto _ : state) {
        double w0 = WallNow();
        auto world = LoadFight();
        double w1 = WallNow(), c1 = CpuNow();
        std::vector<double> frames;
        frames.reserve(kMaxFightFrames);
        size_t firstHit = 0;
        float health = TotalHealth();
        engine::PhysicsSystem& physics = world->GetSystem<engine::PhysicsSystem>();
        uint64_t steps = physics.StepCount();
        for (int f = 0; f < kMaxFightFrames && !Decided(); ++f) {
            double t = WallNow();
            world->Frame(kFrame);
            frames.push_back(WallNow() - t);
            // Box2D's own time of the frame's step (its profile holds the last step's).
            uint64_t now = physics.StepCount();
            stepWall += double(now - steps) * physics.B2World().GetProfile().step * 1e-3;
            steps = now;
            if (!firstHit && TotalHealth() < health) firstHit = frames.size();
        }
        double c2 = CpuNow();
        double framesWall = 0;  // the frames alone, not the checks between them
        for (double t : frames) framesWall += t;
        state.SetIterationTime(framesWall);
        loadWall += w1 - w0;
        fightWall += framesWall;
        fightCpu += c2 - c1;
        simulated += double(frames.size()) * kFrame;
        double median = Median(frames);
        worstVsMedian.push_back(median > 0 ? *std::max_element(frames.begin(), frames.end()) / median : 0);
        if (firstHit && median > 0) firstHitVsMedian.push_back(frames[firstHit - 1] / median);
        frameUs.push_back(median * 1e6);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(kDir);
    double n = double(state.iterations());
    double rate = fightWall > 0 ? simulated / fightWall : 0, rateCpu = fightCpu > 0 ? simulated / fightCpu : 0;
    state.counters["sim_s"] = simulated / n;
    state.counters["sim_s_per_wall_s"] = rate;
    state.counters["sim_s_per_cpu_s"] = rateCpu;
    state.counters["vs_goal_1000"] = rate / kGoalSimPerWall;
    double ceiling = stepWall > 0 ? simulated / stepWall : 0;
    state.counters["physics_only_sim_s_per_wall_s"] = ceiling;
    state.counters["vs_physics_only"] = ceiling > 0 ? rate / ceiling : 0;
    const double frameCount = simulated / kFrame;
    const double box2dUs = frameCount > 0 ? stepWall / frameCount * 1e6 : 0;
    const double gameSideUs = frameCount > 0 ? (fightWall - stepWall) / frameCount * 1e6 : 0;
    state.counters["box2d_us_per_frame"] = box2dUs;
    state.counters["game_side_us_per_frame"] = gameSideUs;
    state.counters["load_ms"] = loadWall / n * 1e3;
    state.counters["median_frame_us"] = Median(frameUs);
    state.counters["worst_vs_median_frame"] = Median(worstVsMedian);
    state.counters["first_hit_vs_median_frame"] = Median(firstHitVsMedian);
    gMedians.simPerWall.push_back(rate);
    gMedians.simPerCpu.push_back(rateCpu);
    gMedians.ceiling.push_back(ceiling);
    gMedians.vsCeiling.push_back(ceiling > 0 ? rate / ceiling : 0);
    gMedians.loadMs.push_back(loadWall / n * 1e3);
    gMedians.box2dUs.push_back(box2dUs);
    gMedians.gameSideUs.push_back(gameSideUs);
    gMedians.worstVsMedian.push_back(Median(worstVsMedian));
    gMedians.firstHitVsMedian.push_back(Median(firstHitVsMedian));
}
BENCHMARK(BM_Fight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ExecutableVsWorld(benchmark::State& state) {
    engine::AppOptions o;
    o.headless = true;
    o.frames = kFixedFrames;
    o.seed = 1;
    o.scene = "Main";
    o.assetsDir = RA_SOURCE_ASSETS;
    o.dataDir = kDir.string();
    game::AutoPlay::bEnabled = true;
    double appWall = 0, appCpu = 0, worldWall = 0, worldCpu = 0;
    for (auto _ : state) {
        double w0 = WallNow(), c0 = CpuNow();
        {
            auto world = LoadFight();
            for (int f = 1; f < kFixedFrames; ++f) world->Frame(kFrame);
        }
        double w1 = WallNow(), c1 = CpuNow();
        std::filesystem::remove_all(kDir);
        double w2 = WallNow(), c2 = CpuNow();
        engine::App::Run(o, game::SetupGame, game::FirstSceneName());
        double w3 = WallNow(), c3 = CpuNow();
        engine::Log::Init("", true);
        spdlog::set_level(spdlog::level::warn);
        worldWall += w1 - w0;
        worldCpu += c1 - c0;
        appWall += w3 - w2;
        appCpu += c3 - c2;
    }
    std::filesystem::remove_all(kDir);
    double n = double(state.iterations()), simulated = kFixedFrames * kFrame;
    state.counters["world_sim_s_per_wall_s"] = simulated * n / worldWall;
    state.counters["executable_sim_s_per_wall_s"] = simulated * n / appWall;
    state.counters["executable_vs_world"] = appWall / worldWall;
    state.counters["executable_vs_world_cpu"] = appCpu / worldCpu;
    gMedians.executableVsWorld.push_back(appWall / worldWall);
    gMedians.executableVsWorldCpu.push_back(appCpu / worldCpu);
}
BENCHMARK(BM_ExecutableVsWorld)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

const char* Verdict(bool ok) { return ok ? "ok" : "OVER"; }

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Init("", true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& m = gMedians;
    if (!m.simPerWall.empty()) {
        double rate = Median(m.simPerWall), worst = Median(m.worstVsMedian);
        std::printf(
            "fight: median of %zu runs %.0f simulated s per wall s (%.0f per CPU s), %.2f of the goal %.0f (%s); "
            "loading %.1f ms; slowest frame %.2f x the median (limit %.0f: %s); the first hit's frame %.2f x\n",
            m.simPerWall.size(), rate, Median(m.simPerCpu), rate / kGoalSimPerWall, kGoalSimPerWall,
            rate >= kGoalSimPerWall ? "ok" : "UNDER", Median(m.loadMs), worst, kGoalWorstVsMedian,
            Verdict(worst <= kGoalWorstVsMedian), Median(m.firstHitVsMedian));
        double vs = Median(m.vsCeiling);
        std::printf(
            "fight vs its physics-only ceiling (Box2D's world steps alone): ceiling %.0f simulated s per wall s; the fight "
            "runs at %.2f of it (goal at least %.1f: %s), so Box2D's steps are %.0f %% of the fight frames\n",
            Median(m.ceiling), vs, kGoalVsCeiling, vs >= kGoalVsCeiling ? "ok" : "UNDER", vs * 100);
        std::printf("fight frame on average: %.1f us of Box2D's step, %.1f us of game side (the rest of the frame)\n",
                    Median(m.box2dUs), Median(m.gameSideUs));
    }
    if (!m.executableVsWorld.empty()) {
        double ratio = Median(m.executableVsWorld);
        std::printf("executable headless vs the same frames on a World: median %.3f (CPU %.3f), limit %.1f: %s\n", ratio,
                    Median(m.executableVsWorldCpu), kGoalExecutableVsWorld, Verdict(ratio <= kGoalExecutableVsWorld));
    }
    return 0;
}
