// The tamper-resistant preference store: each value is kept with an HMAC-SHA256 over key, type and value.
#pragma once
#include <string>

namespace engine {

/// Same operations as PlayerPrefs, in its own table. A value whose check fails (changed outside the game,
/// copied from another key, or written under another store key) reads as the default and is logged once.
/// The secret is the "store.key" setting, else a key generated once per profile (see StoreKey).
class SecurePrefs {
public:
    /// The int stored under `key` when its check passes, else `defaultValue`.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores an int under `key` (replacing a value of any type).
    static bool SetInt(const std::string& key, int value);
    /// The float stored under `key` when its check passes, else `defaultValue`.
    static float GetFloat(const std::string& key, float defaultValue = 0);
    /// Stores a float under `key` (replacing a value of any type).
    static bool SetFloat(const std::string& key, float value);
    /// The string stored under `key` when its check passes, else `defaultValue`.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// Stores a string under `key` (replacing a value of any type).
    static bool SetString(const std::string& key, const std::string& value);
    /// True when a value that passes its check is stored under `key`.
    static bool HasKey(const std::string& key);
    /// Removes the value under `key`.
    static void DeleteKey(const std::string& key);
    /// Removes every secure value (the other stores are untouched).
    static void DeleteAll();
    /// Every write is already committed; kept for callers, costs nothing.
    static void Save();
};

}  // namespace engine
