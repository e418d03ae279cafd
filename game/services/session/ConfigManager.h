// The small configuration store beside the account model: when interstitials may start (player level and share),
// and an extension record with no members. Each is read from the save-game store once and saved on every change;
// a store without it gets the defaults saved at once.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

namespace QVNet {

struct ConfigData {
    int levelToStartShowInterstitial = 5;
    int percentToShowInterstitial = 0;
};

struct ExtConfigData {};

class ConfigManager {
public:
    static constexpr const char* kKey = "config_manager_key";
    static constexpr const char* kExtKey = "ext_config_manager_key";

    /// The one configuration store, made on first use.
    static ConfigManager& Instance();
    /// Forgets what is held in memory (the saved values stay).
    static void Reset();

    /// The value in memory; else the saved one; else the defaults, saved at once. A saved field that is not a
    /// whole number in its range reads as its default (logged with the key and field); the saved text stays.
    const ConfigData& Data();
    void SetData(const ConfigData& data);
    const ExtConfigData& ExtData();
    void SetExtData(const ExtConfigData& data);

    static nlohmann::json ToJson(const ConfigData& data);

private:
    std::optional<ConfigData> data_;
    std::optional<ExtConfigData> ext_;
};

}  // namespace QVNet
