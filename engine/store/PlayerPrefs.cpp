// The preference store on its table of the profile database.
#include "engine/store/PlayerPrefs.h"

#include <limits>

#include "engine/store/TypedTable.h"

namespace engine {
namespace {
// Maps typed preference calls onto one shared table, created on first use and kept for the rest of
// the run. Each getter passes the same type tag as its setter and falls back to the caller's
// default when the read gives no value. No values are held here, so every call goes to the table.
const TypedTable& Table() {
    static const TypedTable table("prefs");
    return table;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // The stored integer can be wider than int; 3000000000 gives the default instead of a wrapped
    // number.
    auto v = Table().ReadInt(key, "int");
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return defaultValue;
    return int(*v);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Table().Write(key, "int", int64_t(value)); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto v = Table().ReadDouble(key, "float");
    return v ? float(*v) : defaultValue;
}

// Every float fits a double exactly, so widening loses nothing.
void PlayerPrefs::SetFloat(const std::string& key, float value) { Table().Write(key, "float", double(value)); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Table().ReadText(key, "string");
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Table().Write(key, "string", std::string_view(value));
}

bool PlayerPrefs::HasKey(const std::string& key) { return Table().Has(key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Table().Delete(key); }

void PlayerPrefs::DeleteAll() { Table().DeleteAll(); }

// Does nothing, as the setters hand over each value at once.
void PlayerPrefs::Save() {}

}  // namespace engine
