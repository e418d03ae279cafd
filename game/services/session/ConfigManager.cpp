// The configuration store and its checked reading of the saved record.
#include "game/services/session/ConfigManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/services/session/SaveLoadHandler.h"

namespace QVNet {

namespace {
std::unique_ptr<ConfigManager>& Slot() {
    static std::unique_ptr<ConfigManager> one;
    return one;
}

// A missing field gives the fallback silently; a wrong type or an out-of-range value gives it with
// a warning. Values are not clamped: a saved percentage of 150 against 0 to 100 reads as the
// fallback, not as 100.
int Field(const nlohmann::json& saved, const char* name, int fallback, int low, int high) {
    auto it = saved.find(name);
    if (it == saved.end()) return fallback;
    // Text such as "5" and fractions such as 5.0 fail this test. The number is read as 64 bits so
    // that the range check comes before the narrowing to int.
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v >= low && v <= high) return int(v);
    }
    spdlog::warn("save-game store \"{}\": field \"{}\" is not a whole number from {} to {}; {} is used",
                 ConfigManager::kKey, name, low, high, fallback);
    return fallback;
}
}  // namespace

ConfigManager& ConfigManager::Instance() {
    auto& one = Slot();
    if (!one) one = std::make_unique<ConfigManager>();
    return *one;
}

void ConfigManager::Reset() { Slot().reset(); }

nlohmann::json ConfigManager::ToJson(const ConfigData& data) {
    return {{"levelToStartShowInterstitial", data.levelToStartShowInterstitial},
            {"percentToShowInterstitial", data.percentToShowInterstitial}};
}

const ConfigData& ConfigManager::Data() {
    if (data_) return *data_;
    if (!SaveLoadHandler::Exist(kKey)) {
        // SetData fills data_ as well as the store, so the dereference below is valid.
        SetData(ConfigData{});
        return *data_;
    }
    const nlohmann::json saved = SaveLoadHandler::Load<nlohmann::json>(kKey);
    ConfigData d;
    if (!saved.is_object()) {
        spdlog::warn("save-game store \"{}\" is not a record; the defaults are used", kKey);
    } else {
        // The fresh ConfigData supplies the fallbacks, so the defaults are written once, in the
        // struct. One bad field does not affect the other.
        d.levelToStartShowInterstitial = Field(saved, "levelToStartShowInterstitial", d.levelToStartShowInterstitial, 0, 100000);
        d.percentToShowInterstitial = Field(saved, "percentToShowInterstitial", d.percentToShowInterstitial, 0, 100);
    }
    data_ = d;
    return *data_;
}

void ConfigManager::SetData(const ConfigData& data) {
    data_ = data;
    SaveLoadHandler::Save(kKey, ToJson(data));
}

const ExtConfigData& ConfigManager::ExtData() {
    if (ext_) return *ext_;
    // The saved extension record is checked for existence but its content is not read, as
    // ExtConfigData has no members to fill.
    if (!SaveLoadHandler::Exist(kExtKey)) SaveLoadHandler::Save(kExtKey, nlohmann::json::object());
    ext_ = ExtConfigData{};
    return *ext_;
}

void ConfigManager::SetExtData(const ExtConfigData& data) {
    ext_ = data;
    SaveLoadHandler::Save(kExtKey, nlohmann::json::object());
}

}  // namespace QVNet
