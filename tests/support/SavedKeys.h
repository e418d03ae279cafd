// Reads back every key stored in the profile's SQLite databases (tables with a "key" column).
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>

namespace testkit {

// Tries each regular file directly in the folder as a read-only SQLite database, lists its tables
// and merges their keys into one sorted set, so a key held by two tables appears once. A folder
// that does not exist throws from the directory iterator.
inline std::set<std::string> SavedKeys(const std::string& dataDir) {
    std::set<std::string> keys;
    for (auto& entry : std::filesystem::directory_iterator(dataDir)) {
        auto p = entry.path().string();
        if (!entry.is_regular_file() || p.ends_with("-wal") || p.ends_with("-shm") || p.ends_with(".txt") || p.ends_with(".json"))
            continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, so it still has to be
            // closed.
            sqlite3_close(db);
            continue;
        }
        std::vector<std::string> tables;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (auto& t : tables) {
            std::string sql = "SELECT key FROM \"" + t + "\"";
            // A table without a key column fails to prepare, which leaves st null and nothing to
            // finalize.
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(st) == SQLITE_ROW)
                if (auto* k = sqlite3_column_text(st, 0)) keys.insert(reinterpret_cast<const char*>(k));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
    return keys;
}

}  // namespace testkit
