// The account's change log, saved whole after each change.
#include "game/services/session/DictExt.h"

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/services/session/SaveLoadHandler.h"

namespace QVNet {

// JSON keys must be text, so sequence 12 is stored as "12". Text keys sort "10" before "9"; Load
// brings back numeric order by filling a map keyed by int.
void DictExt::Save(const std::map<int, std::string>& log) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : log) doc[std::to_string(k)] = v;
    SaveLoadHandler::Save(kKey, doc);
}

void DictExt::AddExt(std::map<int, std::string>& log, int key, const std::string& text) {
    // Assignment replaces the text when the key is already in the log.
    log[key] = text;
    Save(log);
}

bool DictExt::RemoveExt(std::map<int, std::string>& log, int key) {
    const bool removed = log.erase(key) > 0;
    // The log is saved even when the key was absent and nothing changed.
    Save(log);
    return removed;
}

void DictExt::ClearExt(std::map<int, std::string>& log) {
    log.clear();
    Save(log);
}

std::map<int, std::string> DictExt::Load() {
    std::map<int, std::string> out;
    auto saved = SaveLoadHandler::Load<nlohmann::json>(kKey);
    // A saved value that is not an object gives an empty log, without a warning.
    if (!saved.is_object()) return out;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        auto key = engine::Parse::Int(it.key());
        // The range is checked before the cast to int, so a larger number is skipped instead of
        // turning into another key.
        if (key && it.value().is_string() && *key >= INT32_MIN && *key <= INT32_MAX)
            out[int(*key)] = it.value().get<std::string>();
        else
            spdlog::warn("account: saved change log entry '{}' skipped", it.key());
    }
    return out;
}

}  // namespace QVNet
