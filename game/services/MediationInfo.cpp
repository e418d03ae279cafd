// The mediation layer's network information: the plugin call and the parser of its text.
#include "game/services/MediationInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformPlugin.h"

namespace PelmarSDK {

namespace {

// Turns the plugin's one-string answer about ad networks into AdsInformation records. The text is
// fetched through Call, and Parse cuts it into records and fields and fills in ids for records
// that name none. FirstAvailable then picks the first record marked available. An absent result
// means there was no text to parse, while an empty vector means the text held no usable record.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // Dropping empty pieces also shortens a record: "0~~~~~~1~~~{}" has an empty name and
        // yields three fields, not four, so Parse rejects it instead of reading the state as the
        // name.
        if (!piece.empty()) out.push_back(std::move(piece));
        if (at == std::string::npos) break;
        // The separator must not be empty: it would be found at `from` each time and the loop
        // would never advance.
        from = at + separator.size();
    }
    return out;
}

// An empty string counts as blank too, since the search finds nothing in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

/// A text member of the record; absent, null or of another kind reads as empty.
std::string TextOf(const nlohmann::json& record, const char* name) {
    auto it = record.find(name);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The `instances` list of the first demand group of the kind's list, when there is one.
const nlohmann::json* Instances(const nlohmann::json& record, MediationInfo::Kind kind) {
    auto config = record.find("controllerConfig");
    if (config == record.end() || !config->is_object()) return nullptr;
    auto map = config->find("instancesMap");
    if (map == config->end() || !map->is_object()) return nullptr;
    auto list = map->find(kind == MediationInfo::Kind::RewardedVideo ? "rewardedVideo" : "interstitial");
    // The emptiness test has to come before `[0]`: the array is const here, and indexing a const
    // array past its end is undefined.
    if (list == map->end() || !list->is_array() || list->empty() || !(*list)[0].is_object()) return nullptr;
    auto instances = (*list)[0].find("instances");
    if (instances == (*list)[0].end() || !instances->is_array()) return nullptr;
    // The pointer leads into `record`, so it is valid only while that JSON value lives; Parse uses
    // it within the same loop pass.
    return &*instances;
}

std::optional<std::string> Call(const char* method) {
    std::string error;
    auto text = engine::PlatformPlugin::CallStaticText(engine::PlatformPlugin::kMediationInfoClass, method, error);
    if (!text) spdlog::error("MediationInfo: {}", error);
    return text;
}

// Returns a copy, because the callers pass a temporary list that is gone once they return.
std::optional<AdsInformation> FirstAvailable(const std::optional<std::vector<AdsInformation>>& list) {
    if (list)
        for (const auto& info : *list)
            if (info.Available) return info;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MediationInfo::GetAdsInformationString() { return Call("GetAdsInformation"); }
std::optional<std::string> MediationInfo::GetInterstitialInformationString() { return Call("GetInterstitialInformation"); }

std::optional<std::vector<AdsInformation>> MediationInfo::GetAdsInformation() {
    auto text = GetAdsInformationString();
    return text ? Parse(*text, Kind::RewardedVideo) : std::nullopt;
}

std::optional<std::vector<AdsInformation>> MediationInfo::GetInterstitialInformation() {
    auto text = GetInterstitialInformationString();
    return text ? Parse(*text, Kind::Interstitial) : std::nullopt;
}

std::optional<AdsInformation> MediationInfo::GetAvailableAdsInformation() { return FirstAvailable(GetAdsInformation()); }
std::optional<AdsInformation> MediationInfo::GetAvailableInterstitialInformation() {
    return FirstAvailable(GetInterstitialInformation());
}

std::optional<std::vector<AdsInformation>> MediationInfo::Parse(const std::string& text, Kind kind) {
    if (text.empty()) return std::nullopt;
    const char* prefix = kind == Kind::RewardedVideo ? "GetAdsInformation: " : "GetInterstitialInformation: ";
    std::vector<AdsInformation> out;
    // The counter runs across records while each record brings its own JSON. If the first of three
    // records has an id and the other two have none, the second takes entry 0 of its own list and
    // the third takes entry 1 of its own.
    size_t taken = 0;  // ids taken from the demand group's instances so far in this parse
    for (const auto& record : Split(text, "$$$")) {
        auto fields = Split(record, "~~~");
        if (fields.size() < 4) {
            spdlog::error("{}a record has {} of its 4 fields: \"{}\"", prefix, fields.size(), engine::Excerpt(record));
            continue;
        }
        // The index is only checked for being a number; records keep the order of the text,
        // whatever their indexes say.
        if (!engine::Parse::Int(fields[0])) {
            spdlog::error("{}the record index \"{}\" is not a number", prefix, engine::Excerpt(fields[0]));
            continue;
        }
        nlohmann::json json = engine::ParseBoundedJson(fields[3]);
        if (!json.is_object()) {
            spdlog::error("{}the record of {} is not a JSON object", prefix, engine::Excerpt(fields[1]));
            continue;
        }
        // Unlike a bad index, a state that is not a number does not drop the record: it is kept as
        // unavailable.
        auto state = engine::Parse::Int(fields[2]);
        AdsInformation info;
        info.Name = fields[1];
        info.Available = state.value_or(-1) == 1;
        info.Detail = fields[3];
        // The first name present and not null ends the search, even when its value is not text.
        // {"placementId": 7, "zoneId": "z1"} therefore leaves the id empty and goes on to the
        // instances list, without trying zoneId.
        for (const char* name : {"placementId", "PlacementId", "adUnitId", "zoneId", "unitId"})
            if (auto it = json.find(name); it != json.end() && !it->is_null()) {
                info.Id = TextOf(json, name);
                break;
            }
        if (Blank(info.Id)) {
            info.Id.clear();
            if (const auto* instances = Instances(json, kind)) {
                if (taken < instances->size()) {
                    const auto& id = (*instances)[taken];
                    if (id.is_string()) info.Id = id.get<std::string>();
                }
                // Counts the position even when the entry was missing or not text, so a bad entry
                // is not handed to the next record. A record without an instances list leaves the
                // counter alone.
                ++taken;
            }
        }
        // Tested again because the id taken from the instances list may itself be blank.
        if (Blank(info.Id)) info.Id = "default";
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace PelmarSDK
