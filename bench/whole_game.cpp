// The whole game headless with the bot from a fresh profile, as `ragdoll-arena --headless --autoplay` plays it
// and as the whole-game test of tests/app plays it (HeroAutoplay: the same frames and seed, through the same
// testkit::PlayWholeGame): the tutorial fight, the menu's screens, level after level, the hero bought and upgraded.
//
// BM_WholeGame: one whole run per iteration, each from its own empty profile folder. Reports the game seconds
// played (frames at 1/60 s), the wall and CPU seconds they took, game seconds per wall second, and how many
// levels were won and scenes loaded (from the run's log), so a run that plays less is seen beside its time.
// Its ceiling: the wall time of one run within the 300 s a test may take under ctest, since the whole-game
// test plays this run.
//
// Repeated; the medians of the repetitions are what to read. CPU time is printed beside wall time because a
// busy machine stretches wall time but not the program's own CPU time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "bench/BenchTime.h"
#include "engine/core/Log.h"
#include "tests/support/WholeGame.h"

namespace {

constexpr int kFrames = 90000;  // the whole-game test's run: 1500 game seconds
constexpr uint64_t kSeed = 1;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kCeilingWall = 300;  // ctest's limit of one test

using benchtime::CpuNow;
using benchtime::Median;
using benchtime::WallNow;

size_t Count(const std::string& text, const std::regex& line) {
    return size_t(std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

/// The run's info lines go to its log.txt; the terminal is kept for the report meanwhile.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }

private:
    int saved_ = -1;
};

struct Runs {
    std::vector<double> wall, cpu, levels;
    int failed = 0;
} gRuns;

void BM_WholeGame(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / ("ra-bench-whole-game-" + std::to_string(::getpid()));
    double wall = 0, cpu = 0, levels = 0, scenes = 0;
    int run = 0;
    for (auto _ : state) {
        const auto dir = root / std::to_string(run++);
        std::filesystem::remove_all(dir);
        int code;
        double w0, c0, w1, c1;
        {
            QuietStderr quiet;
            w0 = WallNow();
            c0 = CpuNow();
            code = testkit::PlayWholeGame(dir.string(), kFrames, kSeed);
            w1 = WallNow();
            c1 = CpuNow();
        }
        engine::Log::Init("", true);
        state.SetIterationTime(w1 - w0);
        if (code != 0) {
            ++gRuns.failed;
            state.SkipWithError("the run did not exit with 0");
        }
        state.PauseTiming();
        const std::string log = testkit::ReadWholeFile((dir / "log.txt").string());
        const double won = double(Count(log, std::regex(R"(level \d+ win stars)")));
        scenes += double(Count(log, std::regex(R"(\] scene \w+ \(build position)")));
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        wall += w1 - w0;
        cpu += c1 - c0;
        levels += won;
        gRuns.wall.push_back(w1 - w0);
        gRuns.cpu.push_back(c1 - c0);
        gRuns.levels.push_back(won);
    }
    std::filesystem::remove_all(root);
    const double n = double(state.iterations()), game = kFrames * kFrame;
    state.counters["game_s"] = game;
    state.counters["wall_s"] = wall / n;
    state.counters["cpu_s"] = cpu / n;
    state.counters["game_s_per_wall_s"] = wall > 0 ? game * n / wall : 0;
    state.counters["levels_won"] = levels / n;
    state.counters["scenes_loaded"] = scenes / n;
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Init("", true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& r = gRuns;
    if (!r.wall.empty()) {
        const double wall = Median(r.wall), game = kFrames * kFrame;
        std::printf(
            "whole game (fresh profile, --autoplay, %d frames, seed %llu): median of %zu runs %.0f game s in %.1f wall s "
            "(%.1f CPU s), %.1f game s per wall s, %.0f levels won; ceiling %.0f wall s: %s%s\n",
            kFrames, static_cast<unsigned long long>(kSeed), r.wall.size(), game, wall, Median(r.cpu),
            wall > 0 ? game / wall : 0, Median(r.levels), kCeilingWall, wall <= kCeilingWall ? "ok" : "OVER",
            r.failed ? " (a run failed)" : "");
    }
    return 0;
}
