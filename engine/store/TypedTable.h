// Typed values under string keys in one table (key, type, value) of the profile database.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Shared body of the plain stores: every write is one committed statement, reads check the stored type.
/// Without a World, reads give nothing and writes are dropped (logged once).
class TypedTable {
public:
    /// `table` must be one of the tables the profile database creates.
    explicit TypedTable(const std::string& table);

    /// Stores `value` under `key` with the type name `type`; false (logged) when the write failed.
    bool Write(const std::string& key, const char* type, int64_t value) const;
    bool Write(const std::string& key, const char* type, double value) const;
    bool Write(const std::string& key, const char* type, std::string_view value) const;

    /// The value under `key` when it was stored with type name `type`; nothing otherwise.
    std::optional<int64_t> ReadInt(const std::string& key, const char* type) const;
    std::optional<double> ReadDouble(const std::string& key, const char* type) const;
    std::optional<std::string> ReadText(const std::string& key, const char* type) const;

    bool Has(const std::string& key) const;
    void Delete(const std::string& key) const;
    void DeleteAll() const;

private:
    std::string insertSql_, selectSql_, hasSql_, deleteSql_, deleteAllSql_;
};

}  // namespace engine
