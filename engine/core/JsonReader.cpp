// Type- and range-checked reads of JSON fields, with one log line per bad field.
#include "engine/core/JsonReader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Reads typed values out of a parsed JSON tree, giving the caller's fallback where a field is
// missing or of the wrong type. The typed reads look a field up through Find, check its type and
// report through WrongType and Warn. Nested objects and lists come back as new readers that point
// into the same tree and carry the path so far. For an absent or mistyped node, a shared static
// empty value stands in, so chained reads need no null checks.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// The replace handler matters: with dump's default one, a string holding invalid UTF-8 would throw
// while the log line is being built.
std::string Shown(const nlohmann::json& value) {
    return Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

/// The value of a JSON number as a double (integers beyond 2^53 lose their last digits, which is fine here).
double AsDouble(const nlohmann::json& v) {
    // Unsigned goes first because is_number_integer is true for unsigned values too: 2^63 read as
    // int64_t would turn negative.
    if (v.is_number_unsigned()) return double(v.get<uint64_t>());
    if (v.is_number_integer()) return double(v.get<int64_t>());
    return v.get<double>();
}
}  // namespace

// Keeps a pointer to `node`, not a copy, so the JSON tree must outlive this reader and the readers
// taken from it.
JsonReader::JsonReader(const nlohmann::json& node, std::string file, std::string field)
    : node_(&node), file_(std::move(file)), field_(std::move(field)) {}

JsonReader JsonReader::Empty(std::string file) { return JsonReader(EmptyObject(), std::move(file)); }

std::string JsonReader::PathOf(const Key& key) const {
    // With field_ "parts", index 2 gives "parts[2]"; with an empty field_, a name stands alone
    // without a leading dot.
    if (key.index >= 0) return field_ + "[" + std::to_string(key.index) + "]";
    return field_.empty() ? key.name : field_ + "." + key.name;
}

const nlohmann::json* JsonReader::Find(const Key& key) const {
    const nlohmann::json* v = nullptr;
    if (key.index >= 0) {
        if (node_->is_array() && size_t(key.index) < node_->size()) v = &(*node_)[size_t(key.index)];
    } else if (node_->is_object()) {
        auto it = node_->find(key.name);
        if (it != node_->end()) v = &*it;
    }
    // An explicit null counts as missing, so reads give the default without a log line.
    return v && !v->is_null() ? v : nullptr;
}

void JsonReader::Warn(const Key& key, const std::string& problem) const {
    std::string path = PathOf(key);
    // The problem text is part of the key, so a field logs again when its bad value changes.
    Log::WarnOnce("json:" + file_ + ":" + path + ":" + problem,
                  file_ + ": field " + (path.empty() ? std::string("(top)") : path) + " " + problem);
}

// The result is always true; callers put the call left of a comma, so one return both logs and
// yields the fallback.
bool JsonReader::WrongType(const Key& key, const nlohmann::json& value, const char* wanted) const {
    Warn(key, std::string("should be ") + wanted + ", not " + Shown(value) + "; using the default");
    return true;
}

double JsonReader::Double(const Key& key, double fallback, double lo, double hi) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) return WrongType(key, *v, "a number"), fallback;
    double d = AsDouble(*v);
    // Must precede the range test: NaN compares false with both bounds and would pass as in range.
    if (!std::isfinite(d)) {
        Warn(key, "is not a finite number; using the default");
        return fallback;
    }
    // With [0, 1], a field of 3 logs and gives 1. The fallback itself is never clamped.
    if (d < lo || d > hi) {
        double kept = std::clamp(d, lo, hi);
        Warn(key, "is " + Format::General(d) + ", outside [" + Format::General(lo) + ", " + Format::General(hi) + "]; using " +
                      Format::General(kept));
        return kept;
    }
    return d;
}

float JsonReader::Float(const Key& key, float fallback, float lo, float hi) const { return float(Double(key, fallback, lo, hi)); }

int JsonReader::Int(const Key& key, int fallback, int lo, int hi) const {
    // The range is tested before rounding: with hi = 10, 10.4 logs and gives 10, while 9.5 quietly
    // rounds to 10. Halves round away from zero.
    return int(std::lround(Double(key, fallback, lo, hi)));
}

bool JsonReader::Bool(const Key& key, bool fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number() && (AsDouble(*v) == 0 || AsDouble(*v) == 1)) return AsDouble(*v) != 0;
    return WrongType(key, *v, "true or false"), fallback;
}

std::string JsonReader::String(const Key& key, const std::string& fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    return WrongType(key, *v, "a text"), fallback;
}

Vec2 JsonReader::Vector(const Key& key, Vec2 fallback, float lo, float hi) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return WrongType(key, *v, "[x, y]"), fallback;
    // A reader over the pair checks each coordinate alone: with the default limits, [5, 1e12]
    // keeps 5, clamps the second to 1e9 and logs only that one.
    JsonReader pair(*v, file_, PathOf(key));
    return {pair.Float(0, fallback.x, lo, hi), pair.Float(1, fallback.y, lo, hi)};
}

JsonReader JsonReader::Object(const Key& key) const {
    const nlohmann::json* v = Find(key);
    if (!v) return JsonReader(EmptyObject(), file_, PathOf(key));
    if (!v->is_object()) return WrongType(key, *v, "an object"), JsonReader(EmptyObject(), file_, PathOf(key));
    return JsonReader(*v, file_, PathOf(key));
}

JsonReader JsonReader::List(const Key& key) const {
    static const nlohmann::json emptyList = nlohmann::json::array();
    const nlohmann::json* v = Find(key);
    if (!v) return JsonReader(emptyList, file_, PathOf(key));
    if (!v->is_array()) return WrongType(key, *v, "a list"), JsonReader(emptyList, file_, PathOf(key));
    return JsonReader(*v, file_, PathOf(key));
}

std::vector<JsonReader> JsonReader::ItemsOf(const nlohmann::json& list, const std::string& path, size_t max) const {
    std::vector<JsonReader> out;
    size_t n = std::min(list.size(), max);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.emplace_back(list[i], file_, path + "[" + std::to_string(i) + "]");
    // The key leaves out the counts, so a list is reported once even if its length changes.
    if (list.size() > max)
        Log::WarnOnce("json:" + file_ + ":" + path + ":long", file_ + ": field " + path + " lists " +
                                                                  std::to_string(list.size()) + " entries; only the first " +
                                                                  std::to_string(max) + " are read");
    return out;
}

std::vector<JsonReader> JsonReader::Items(const Key& key, size_t max) const {
    const nlohmann::json* v = Find(key);
    if (!v) return {};
    if (!v->is_array()) return WrongType(key, *v, "a list"), std::vector<JsonReader>{};
    return ItemsOf(*v, PathOf(key), max);
}

std::vector<JsonReader> JsonReader::Items(size_t max) const {
    if (!node_->is_array()) return {};
    return ItemsOf(*node_, field_, max);
}

std::string Excerpt(std::string_view text, size_t max) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    // `max` counts input bytes, so escaping can make the result longer: 40 newlines become 160
    // characters.
    size_t n = std::min(text.size(), max);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        } else {
            out += char(c);
        }
    }
    if (text.size() > max) out += "...";
    return out;
}

nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth, bool* tooDeep) {
    bool deep = false;
    auto depthCheck = [&deep, maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) deep = true;
        return !deep;
    };
    auto j = nlohmann::json::parse(text, depthCheck, false);
    if (tooDeep) *tooDeep = deep;
    // Refusing values in the callback only drops them from the result, so without this the caller
    // could get a pruned tree that looks valid.
    return deep ? nlohmann::json(nlohmann::json::value_t::discarded) : j;
}

}  // namespace engine
