// Settings: assets/settings.json holds the defaults, <data dir>/settings.json overrides some of them.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// Settings of the current World, read on first use. Keys are dotted paths ("server.address").
/// An override may only change a key the defaults have, with a value of the same kind (numbers mix freely);
/// anything else in it is ignored with a log line. A malformed file is logged and ignored.
/// Without a running World every read gives the default (logged once).
class Settings {
public:
    /// The string at `key`, else `def`.
    static std::string GetString(const std::string& key, const std::string& def = "");
    /// The whole number at `key` (an integral float is accepted), else `def`.
    static int GetInt(const std::string& key, int def = 0);
    /// The number at `key`, else `def`.
    static float GetFloat(const std::string& key, float def = 0);
    /// The boolean at `key`, else `def`.
    static bool GetBool(const std::string& key, bool def = false);
    /// The value at `key`; null when absent. Valid until the next Reload or the end of the World.
    static const nlohmann::json* Find(const std::string& key);
    /// Reads both files again.
    static void Reload();
};

}  // namespace engine
