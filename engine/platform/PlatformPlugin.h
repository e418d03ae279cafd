// Local stand-in for the bridge to the platform's native plugins: a static text method of a plugin class,
// called by class and method name. The one plugin here is the ad-mediation layer's
// "pelmar.mediationinfo.AdsInformation" ("GetAdsInformation", "GetInterstitialInformation"), answered by the
// ad stand-in from what it has loaded.
#pragma once
#include <optional>
#include <string>

namespace engine {

class PlatformPlugin {
public:
    static constexpr const char* kMediationInfoClass = "pelmar.mediationinfo.AdsInformation";

    /// Calls the static method `method` of `className`, which takes no arguments and returns a text. Nothing,
    /// with `error` saying why, when the class or the method does not exist or the plugin cannot answer.
    static std::optional<std::string> CallStaticText(const std::string& className, const std::string& method,
                                                     std::string& error);
};

}  // namespace engine
