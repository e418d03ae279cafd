// Preference store throughput: committed writes and reads per second, next to raw SQLite doing the same
// upsert with the same journal settings (the reference).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/StoreDatabase.h"

namespace {

/// A throw-away profile folder on the same file system the tests use.
struct Profile {
    Profile() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ra-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~Profile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 256; ++i) keys.push_back("hero." + std::to_string(i) + ".level");
    return keys;
}

void BM_PrefsCommittedWrites(benchmark::State& state) {
    Profile profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    engine::World world(cfg);
    auto keys = Keys();
    engine::PlayerPrefs::SetInt(keys[0], 0);  // opens the database outside the timing
    int i = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt(keys[size_t(i) & 255], i);
        ++i;
    }
    state.counters["writes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsCommittedWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsReads(benchmark::State& state) {
    Profile profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    engine::World world(cfg);
    auto keys = Keys();
    for (int k = 0; k < 256; ++k) engine::PlayerPrefs::SetInt(keys[size_t(k)], k);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(keys[size_t(i) & 255]));
        ++i;
    }
    state.counters["reads_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsReads)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The reference: one prepared upsert on a bare connection, WAL and synchronous=NORMAL, autocommit.
void BM_RawSqliteCommittedWrites(benchmark::State& state) {
    Profile profile;
    sqlite3* db = nullptr;
    sqlite3_open((profile.path + "/raw.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'int', ?2)", -1, &stmt, nullptr);
    auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        const std::string& k = keys[size_t(i) & 255];
        sqlite3_bind_text(stmt, 1, k.data(), int(k.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, i);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
        ++i;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.counters["writes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawSqliteCommittedWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Frame times of a run: the mean is the benchmark's own figure, the worst frame and the 99th percentile are
/// the stalls a player sees.
struct FrameTimes {
    std::vector<double> ms;
    void Report(benchmark::State& state) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["worst_frame_ms"] = ms.back();
        state.counters["p99_frame_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    }
};

constexpr int kWritesPerFrame = 4;  // a reward: coins, the ad counter, a daily flag, the level

/// A frame of play that saves: a few protected writes, then the end of the frame (where the store nudges its
/// committer). The disk work of the commit is off this thread.
void BM_FrameThatSaves(benchmark::State& state) {
    Profile profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    engine::World world(cfg);
    auto keys = Keys();
    engine::SecurePrefs::SetInt(keys[0], 0);
    auto& db = world.GetSystem<engine::StoreDatabase>();
    FrameTimes times;
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int w = 0; w < kWritesPerFrame; ++w, ++i) engine::SecurePrefs::SetInt(keys[size_t(i) & 255], i);
        db.EndFrame();
        times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    db.Flush(true);
    times.Report(state);
    state.counters["checkpoints_off_the_frame"] = double(db.Checkpoints());
}
BENCHMARK(BM_FrameThatSaves)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

/// The reference, as the store was before: the same writes on a connection that checkpoints by itself (SQLite's
/// default, every 1000 WAL pages), so now and then a frame waits for the checkpoint's fsyncs.
void BM_FrameThatSavesCheckpointingOnTheFrame(benchmark::State& state) {
    Profile profile;
    sqlite3* db = nullptr;
    sqlite3_open((profile.path + "/raw.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE secure_prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL,"
                 " mac BLOB NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO secure_prefs (key, type, value, mac) VALUES (?1, 'int', ?2, ?3)", -1,
                       &stmt, nullptr);
    auto keys = Keys();
    const std::string mac(32, 'm');
    FrameTimes times;
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int w = 0; w < kWritesPerFrame; ++w, ++i) {
            const std::string& k = keys[size_t(i) & 255];
            std::string v = std::to_string(i);
            sqlite3_bind_text(stmt, 1, k.data(), int(k.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, v.data(), int(v.size()), SQLITE_STATIC);
            sqlite3_bind_blob(stmt, 3, mac.data(), int(mac.size()), SQLITE_STATIC);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    times.Report(state);
}
BENCHMARK(BM_FrameThatSavesCheckpointingOnTheFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
