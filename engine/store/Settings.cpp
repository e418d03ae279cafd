// Loading and merging the settings files, and the typed reads of dotted keys.
#include "engine/store/Settings.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
using nlohmann::json;

/// Broad kind of a JSON value: an override must keep the kind of the default it replaces.
int Kind(const json& j) {
    // Integers and floats share kind 1, so an override of 2.5 may replace a default of 2. The + 2
    // below starts the other types at 2, clear of that 1.
    if (j.is_number()) return 1;
    return int(j.type()) + 2;
}

/// Parses an object from `file`; nothing (logged) when it is missing, malformed or not an object.
std::optional<json> ReadObject(const std::string& file, bool logMissing) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (logMissing) spdlog::warn("settings: {} is missing; every setting reads as its default", file);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // The last two arguments turn exceptions off, so bad text gives a discarded value, and let the
    // file contain comments.
    json j = json::parse(in, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        spdlog::error("settings: {} is not a valid JSON object; it is ignored", file);
        return std::nullopt;
    }
    return j;
}

/// Copies the overrides onto the defaults, keeping only keys (and kinds) the defaults have.
void Merge(json& into, const json& over, const std::string& prefix, const std::string& file) {
    // Objects merge member by member, other values are replaced whole: {"a":{"x":1,"y":2}} with
    // {"a":{"x":5}} gives x 5 and keeps y 2, but an array override replaces the entire array.
    // `prefix` only builds the dotted name for the log.
    for (auto& [name, value] : over.items()) {
        std::string path = prefix.empty() ? name : prefix + "." + name;
        // A null default has no kind to keep, so it accepts any value.
        auto it = into.find(name);
        if (it == into.end()) {
            spdlog::warn("settings: \"{}\" in {} is not a known setting; ignored", Excerpt(path), file);
        } else if (it->is_object() && value.is_object()) {
            Merge(*it, value, path, file);
        } else if (!it->is_null() && Kind(*it) != Kind(value)) {
            spdlog::warn("settings: \"{}\" in {} has the wrong kind of value; the default is kept", path, file);
        } else {
            *it = value;
        }
    }
}

struct SettingsState : System {
    bool loaded = false;
    json merged = json::object();

    void Load() {
        // Set even if the files turn out missing or malformed, so they are not read again on every
        // access, only by Reload.
        loaded = true;
        merged = ReadObject(Resources::PathOf("settings", ".json"), true).value_or(json::object());
        const std::string& dir = World::Current()->Config().dataDir;
        // Without a data folder there are no overrides and the defaults stand alone.
        if (dir.empty()) return;
        std::string file = (fs::path(dir) / "settings.json").string();
        if (auto over = ReadObject(file, false)) Merge(merged, *over, "", file);
    }
};

/// The live World's settings, loaded on first use (`load` false: as they are).
SettingsState* State(bool load = true) {
    World* w = World::Current();
    if (!w) {
        Log::WarnOnce("settings:no-world", "settings read while no engine is running: every setting reads as its default");
        return nullptr;
    }
    auto& s = w->GetSystem<SettingsState>();
    // Reload passes `load` false, otherwise its first use would read both files twice.
    if (load && !s.loaded) s.Load();
    return &s;
}
}  // namespace

// Follows one name per dot: "server.address" looks up "server" from 0 to the dot at 6, then
// "address" from 7. A missing name, or a step into something that is not an object, gives null. A
// member whose own name contains a dot cannot be reached.
const nlohmann::json* Settings::Find(const std::string& key) {
    auto* s = State();
    if (!s || key.empty()) return nullptr;
    const json* node = &s->merged;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

std::string Settings::GetString(const std::string& key, const std::string& def) {
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

int Settings::GetInt(const std::string& key, int def) {
    auto* v = Find(key);
    if (!v || !v->is_number()) return def;
    double d = v->get<double>();
    if (v->is_number_integer()) {
        // is_number_integer covers signed and unsigned, and the parser stores non-negative
        // integers as unsigned, so each is compared in its own type: 3000000000 gives `def`, not a
        // wrapped number.
        if (v->is_number_unsigned()) {
            auto u = v->get<uint64_t>();
            return u <= uint64_t(std::numeric_limits<int>::max()) ? int(u) : def;
        }
        auto i = v->get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? int(i) : def;
    }
    // 5.0 passes and gives 5; 5.5 and 1e12 give `def`. The range test must come before the cast,
    // which is undefined for values that do not fit.
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return def;
    return int(d);
}

float Settings::GetFloat(const std::string& key, float def) {
    auto* v = Find(key);
    if (!v || !v->is_number()) return def;
    double d = v->get<double>();
    // 1e39 is a valid double but above the largest float (about 3.4e38), so it is turned away
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
        Log::WarnOnce("settings:float:" + key, "settings: \"" + key + "\" is beyond any usable number; the default is kept");
        return def;
    }
    return float(d);
}

bool Settings::GetBool(const std::string& key, bool def) {
    auto* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

void Settings::Reload() {
    if (auto* s = State(false)) s->Load();
}

}  // namespace engine
