// Checked reading of JSON that comes from outside the program (designer assets, settings files).
// A field of the wrong type, a number that is not finite or lies outside its range is logged once, naming
// the file and the field, and the read gives the caller's default (or the nearest value in range). Never throws.
#pragma once
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class JsonReader {
public:
    /// The field a read names: an object key, or an index when the node is an array.
    struct Key {
        Key(const char* key) : name(key) {}
        Key(const std::string& key) : name(key) {}
        Key(int i) : index(i) {}
        std::string name;
        int index = -1;
    };

    /// Largest magnitude a plain number read accepts unless the caller gives its own range.
    static constexpr float kLimit = 1e9f;
    /// Most elements a list read hands out; designer lists are far shorter.
    static constexpr size_t kMaxItems = 10000;

    /// Reads `node` of `file` (named in messages); `field` is where the node sits inside the file ("" at the top).
    JsonReader(const nlohmann::json& node, std::string file, std::string field = {});
    /// A reader of an empty object: every read gives its default.
    static JsonReader Empty(std::string file);

    const nlohmann::json& Node() const { return *node_; }
    const std::string& File() const { return file_; }
    /// Dotted path of the field named `key` in this node ("limbs[2].size").
    std::string PathOf(const Key& key) const;

    bool IsObject() const { return node_->is_object(); }
    bool IsArray() const { return node_->is_array(); }
    /// True when `key` is present and not null.
    bool Has(const Key& key) const { return Find(key) != nullptr; }
    /// The raw value under `key`, null when missing or null (for parsers of their own forms, such as colours).
    const nlohmann::json* Find(const Key& key) const;

    /// A number in [lo, hi]: out of range gives the nearest bound, a wrong type or a non-finite value the fallback.
    float Float(const Key& key, float fallback, float lo = -kLimit, float hi = kLimit) const;
    double Double(const Key& key, double fallback, double lo = -kLimit, double hi = kLimit) const;
    /// A whole number in [lo, hi]; fractions round to the nearest, anything beyond the range saturates.
    int Int(const Key& key, int fallback, int lo = INT_MIN, int hi = INT_MAX) const;
    /// true/false (0 and 1 are read as well).
    bool Bool(const Key& key, bool fallback) const;
    std::string String(const Key& key, const std::string& fallback = {}) const;
    /// An [x, y] pair, each coordinate kept in [lo, hi].
    Vec2 Vector(const Key& key, Vec2 fallback, float lo = -kLimit, float hi = kLimit) const;

    /// The object under `key`; missing gives an empty object, another type an empty object and a log line.
    JsonReader Object(const Key& key) const;
    /// The elements of the list under `key` (missing: none; another type: none, logged); at most `max` of them.
    std::vector<JsonReader> Items(const Key& key, size_t max = kMaxItems) const;
    /// The list under `key` itself, for reads by index (missing: an empty list; another type: empty, logged).
    JsonReader List(const Key& key) const;
    /// Number of elements of a list or object node (0 for other values).
    size_t Size() const { return node_->is_structured() ? node_->size() : 0; }
    /// The elements of this node when it is a list.
    std::vector<JsonReader> Items(size_t max = kMaxItems) const;

    /// Logs once: "<file>: field <path> <problem>".
    void Warn(const Key& key, const std::string& problem) const;

private:
    std::vector<JsonReader> ItemsOf(const nlohmann::json& list, const std::string& path, size_t max) const;
    bool WrongType(const Key& key, const nlohmann::json& value, const char* wanted) const;

    const nlohmann::json* node_;
    std::string file_, field_;
};

/// A short, printable excerpt of outside text for a log line: quotes, control and non-ASCII bytes escaped,
/// cut after `max` bytes with "..." appended.
std::string Excerpt(std::string_view text, size_t max = 40);

/// Nesting deeper than this is refused in outside JSON: printing or walking such a value would overflow the stack.
inline constexpr int kMaxJsonDepth = 128;

/// Parses outside JSON text without throwing: a discarded value when it is not JSON or is nested deeper than
/// `maxDepth` (then `tooDeep`, when given, is set).
nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth, bool* tooDeep = nullptr);

}  // namespace engine
