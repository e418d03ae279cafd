// The plain preference store: int, float and string values under string keys in the profile database.
#pragma once
#include <string>

namespace engine {

/// Preference store of the current World's profile. Every write is committed before it returns.
/// Reads of a missing key, or of a key stored with another type, give the default.
/// Without a running World, reads give the default and writes are dropped (logged once).
class PlayerPrefs {
public:
    /// The int stored under `key`, else `defaultValue`.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores an int under `key` (replacing a value of any type).
    static void SetInt(const std::string& key, int value);
    /// The float stored under `key`, else `defaultValue`.
    static float GetFloat(const std::string& key, float defaultValue = 0);
    /// Stores a float under `key` (replacing a value of any type).
    static void SetFloat(const std::string& key, float value);
    /// The string stored under `key`, else `defaultValue`.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// Stores a string under `key` (replacing a value of any type); any bytes are kept as given.
    static void SetString(const std::string& key, const std::string& value);
    /// True when a value of any type is stored under `key`.
    static bool HasKey(const std::string& key);
    /// Removes the value under `key` (nothing happens when there is none).
    static void DeleteKey(const std::string& key);
    /// Removes every preference (the other stores are untouched).
    static void DeleteAll();
    /// Every write is already committed; kept for callers, costs nothing.
    static void Save();
};

}  // namespace engine
