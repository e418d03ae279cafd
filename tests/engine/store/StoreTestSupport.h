// Helpers for the saved-data tests: log capture, direct access to the profile database, small files.
#pragma once
#include "support/LogCapture.h"
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/store/StoreDatabase.h"

namespace storetest {

using LogCapture = testkit::LogCapture;

/// A second connection to a profile database, for editing rows behind the stores' back.
class RawDb {
public:
    explicit RawDb(const std::string& dataDir) {
        std::string file = (std::filesystem::path(dataDir) / engine::StoreDatabase::kFileName).string();
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    /// Runs `sql`; returns false and records the error on failure.
    bool Exec(const std::string& sql) {
        char* err = nullptr;
        bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
        error = err ? err : "";
        sqlite3_free(err);
        return ok;
    }
    /// The first column of the first row of `sql`, as text ("" when there is none).
    std::string Scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out = p ? p : "";
        }
        sqlite3_finalize(st);
        return out;
    }
    std::string error;

private:
    sqlite3* db_ = nullptr;
};

inline void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Files in `dir` whose name starts with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Writes `settings` as the defaults file of an assets folder.
inline void WriteDefaults(const std::string& assetsDir, const nlohmann::json& settings) {
    WriteFile(assetsDir + "/settings.json", settings.dump(2));
}

}  // namespace storetest
