// The typed save-game store: int, bool, string, float and JSON values under string keys.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// Save-game values of the current World's profile, in their own table. Every write is committed before
/// it returns. Reads of a missing key, or of a key stored with another type, give the default.
/// Without a running World, reads give the default and writes are dropped (logged once).
class SaveGameStore {
public:
    /// Stores an int under `key`.
    static void SetInt(const std::string& key, int v);
    /// The int stored under `key`, else `def`.
    static int GetInt(const std::string& key, int def = 0);
    /// Stores a bool under `key`.
    static void SetBool(const std::string& key, bool v);
    /// The bool stored under `key`, else `def`.
    static bool GetBool(const std::string& key, bool def = false);
    /// Stores a string under `key`; any bytes are kept as given.
    static void SetString(const std::string& key, const std::string& v);
    /// The string stored under `key`, else `def`.
    static std::string GetString(const std::string& key, const std::string& def = "");
    /// Stores a float under `key`.
    static void SetFloat(const std::string& key, float v);
    /// The float stored under `key`, else `def`.
    static float GetFloat(const std::string& key, float def = 0);
    /// Stores a JSON document under `key` (invalid UTF-8 in its strings is replaced).
    static void SetJson(const std::string& key, const nlohmann::json& v);
    /// The JSON document stored under `key`, else `def` (also when the stored text no longer parses).
    static nlohmann::json GetJson(const std::string& key, const nlohmann::json& def = nullptr);
    /// True when a value of any type is stored under `key`.
    static bool HasKey(const std::string& key);
    /// Removes the value under `key` (nothing happens when there is none).
    static void DeleteKey(const std::string& key);
};

}  // namespace engine
