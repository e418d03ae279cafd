// Preference store throughput: committed writes and reads per second, next to raw SQLite doing the same
// upsert with the same journal settings (the reference).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"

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

}  // namespace

BENCHMARK_MAIN();
