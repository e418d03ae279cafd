// The save-game store on its table of the profile database.
#include "engine/store/SaveGameStore.h"

#include <spdlog/spdlog.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/store/TypedTable.h"

namespace engine {
namespace {
// Keeps save-game values as rows of one table, each written with a short type name that the
// matching read passes back. Reads turn what the table returns into the C++ type or fall back to
// the caller's default; JSON travels as text. Every call goes through this one table object, built
// on first use.
const TypedTable& Table() {
    static const TypedTable table("save_game");
    return table;
}
}  // namespace

void SaveGameStore::SetInt(const std::string& key, int v) { Table().Write(key, "int", int64_t(v)); }

int SaveGameStore::GetInt(const std::string& key, int def) {
    auto v = Table().ReadInt(key, "int");
    // A stored 64-bit value outside the range of int, such as 3000000000, gives `def` instead of
    // being cut down by the cast.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return def;
    return int(*v);
}

void SaveGameStore::SetBool(const std::string& key, bool v) { Table().Write(key, "bool", int64_t(v ? 1 : 0)); }

bool SaveGameStore::GetBool(const std::string& key, bool def) {
    auto v = Table().ReadInt(key, "bool");
    return v ? *v != 0 : def;
}

void SaveGameStore::SetString(const std::string& key, const std::string& v) { Table().Write(key, "string", std::string_view(v)); }

std::string SaveGameStore::GetString(const std::string& key, const std::string& def) {
    auto v = Table().ReadText(key, "string");
    return v ? *v : def;
}

void SaveGameStore::SetFloat(const std::string& key, float v) { Table().Write(key, "float", double(v)); }

float SaveGameStore::GetFloat(const std::string& key, float def) {
    auto v = Table().ReadDouble(key, "float");
    return v ? float(*v) : def;
}

void SaveGameStore::SetJson(const std::string& key, const nlohmann::json& v) {
    // The `replace` handler swaps invalid UTF-8 for U+FFFD; under the default strict handler dump
    // would throw.
    Table().Write(key, "json", std::string_view(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

nlohmann::json SaveGameStore::GetJson(const std::string& key, const nlohmann::json& def) {
    auto text = Table().ReadText(key, "json");
    if (!text) return def;
    // With exceptions off, malformed text comes back as a discarded value, so that has to be
    // tested before use.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::WarnOnce("savegame:json:" + key,
                      "save game: the JSON stored under \"" + key + "\" does not parse; reading the default");
        return def;
    }
    return parsed;
}

bool SaveGameStore::HasKey(const std::string& key) { return Table().Has(key); }

void SaveGameStore::DeleteKey(const std::string& key) { Table().Delete(key); }

}  // namespace engine
