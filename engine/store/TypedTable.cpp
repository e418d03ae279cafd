// Reads and writes of typed rows; the statements are bound, never built from keys or values.
#include "engine/store/TypedTable.h"

#include <cstring>

#include "engine/store/StoreDatabase.h"

namespace engine {
namespace {

/// The row's value column when the row exists and was stored with `type` and SQLite storage class `storage`.
template <class F>
auto ReadTyped(const std::string& sql, const std::string& key, const char* type, int storage, F&& get)
    -> std::optional<decltype(get(std::declval<StoreDatabase::Statement&>()))> {
    auto* db = StoreDatabase::Current();
    if (!db) return std::nullopt;
    // Parameters are numbered from 1 and result columns from 0, so key is ?1 while column 0 is the
    // type and column 1 the value.
    auto stmt = db->Prepare(sql);
    stmt.BindText(1, key);
    if (!stmt.Row()) return std::nullopt;
    auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    // The storage class is checked before get runs because SQLite's column getters convert instead
    // of failing: text "abc" asked for as an integer gives 0. The null test must come first, since
    // strcmp cannot take a null pointer.
    if (!stored || std::strcmp(stored, type) != 0 || stmt.ColumnType(1) != storage) return std::nullopt;
    return get(stmt);
}

}  // namespace

// SQL parameters cannot stand for table names, so the name is joined into the text once here, and
// only keys, types and values are bound later. Replacing the old row relies on key being unique in
// the table.
TypedTable::TypedTable(const std::string& table)
    : insertSql_("INSERT OR REPLACE INTO " + table + " (key, type, value) VALUES (?1, ?2, ?3)"),
      selectSql_("SELECT type, value FROM " + table + " WHERE key = ?1"),
      hasSql_("SELECT 1 FROM " + table + " WHERE key = ?1"),
      deleteSql_("DELETE FROM " + table + " WHERE key = ?1"),
      deleteAllSql_("DELETE FROM " + table) {}

// The three overloads differ only in the value: a plain int argument fits int64_t and double
// equally well and will not compile without a cast.
bool TypedTable::Write(const std::string& key, const char* type, int64_t value) const {
    auto* db = StoreDatabase::Current();
    if (!db) return false;
    auto stmt = db->Prepare(insertSql_);
    return stmt.BindText(1, key).BindText(2, type).BindInt(3, value).Run("saving a value");
}

bool TypedTable::Write(const std::string& key, const char* type, double value) const {
    auto* db = StoreDatabase::Current();
    if (!db) return false;
    auto stmt = db->Prepare(insertSql_);
    // ReadDouble accepts only SQLITE_FLOAT, so the column's affinity matters: under NUMERIC
    // affinity 3.0 would be kept as integer 3 and read back as nothing.
    return stmt.BindText(1, key).BindText(2, type).BindDouble(3, value).Run("saving a value");
}

bool TypedTable::Write(const std::string& key, const char* type, std::string_view value) const {
    auto* db = StoreDatabase::Current();
    if (!db) return false;
    auto stmt = db->Prepare(insertSql_);
    return stmt.BindText(1, key).BindText(2, type).BindText(3, value).Run("saving a value");
}

std::optional<int64_t> TypedTable::ReadInt(const std::string& key, const char* type) const {
    return ReadTyped(selectSql_, key, type, SQLITE_INTEGER, [](StoreDatabase::Statement& s) { return s.ColumnInt(1); });
}

std::optional<double> TypedTable::ReadDouble(const std::string& key, const char* type) const {
    return ReadTyped(selectSql_, key, type, SQLITE_FLOAT, [](StoreDatabase::Statement& s) { return s.ColumnDouble(1); });
}

std::optional<std::string> TypedTable::ReadText(const std::string& key, const char* type) const {
    return ReadTyped(selectSql_, key, type, SQLITE_TEXT, [](StoreDatabase::Statement& s) { return s.ColumnText(1); });
}

bool TypedTable::Has(const std::string& key) const {
    auto* db = StoreDatabase::Current();
    if (!db) return false;
    auto stmt = db->Prepare(hasSql_);
    // The type is not looked at, so this can be true for a key whose typed read gives nothing.
    return stmt.BindText(1, key).Row();
}

void TypedTable::Delete(const std::string& key) const {
    auto* db = StoreDatabase::Current();
    if (!db) return;
    // A key that is not there matches no row, which SQLite does not treat as an error.
    db->Prepare(deleteSql_).BindText(1, key).Run("deleting a value");
}

void TypedTable::DeleteAll() const {
    auto* db = StoreDatabase::Current();
    if (!db) return;
    db->Prepare(deleteAllSql_).Run("deleting all values");
}

}  // namespace engine
