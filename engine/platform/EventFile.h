// The local sink of the analytics and attribution stand-ins: each event becomes one JSON line of
// "<data dir>/events.jsonl" (time, name, value, parameters, and which service sent it).
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class EventFile {
public:
    /// File name inside the profile folder.
    static constexpr const char* kFileName = "events.jsonl";
    /// The file of the running World's profile; empty without one.
    static std::string Path();
    /// Appends one line {"time", "name", "value", "parameters", "service"}; `time` is UTC with milliseconds
    /// ("2026-12-28T01:02:03.456Z"). The file is private to the user. False (logged once per failure kind)
    /// when there is no profile or the file cannot be written; the game goes on either way.
    static bool Append(const std::string& service, const std::string& name, double value, const nlohmann::json& parameters);
};

}  // namespace engine
