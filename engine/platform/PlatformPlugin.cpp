// The native-plugin bridge stand-in.
#include "engine/platform/PlatformPlugin.h"

#include "engine/platform/AdMediation.h"

namespace engine {

// Maps a class and method name to an ad format and returns the text the ad mediation object gives
// for it. Names are checked before the mediation layer is asked for, so a wrong name is reported
// as such even when that layer is not started. `error` is written only on failure.
std::optional<std::string> PlatformPlugin::CallStaticText(const std::string& className, const std::string& method,
                                                          std::string& error) {
    if (className != kMediationInfoClass) {
        error = "class not found: " + className;
        return std::nullopt;
    }
    AdMediation::Format format;
    if (method == "GetAdsInformation")
        format = AdMediation::Format::RewardedVideo;
    else if (method == "GetInterstitialInformation")
        format = AdMediation::Format::Interstitial;
    else {
        error = "no static method " + method + " in " + className;
        return std::nullopt;
    }
    auto* ads = AdMediation::Instance();
    if (!ads || !ads->IsInitialized()) {
        error = "the mediation layer is not started";
        return std::nullopt;
    }
    return ads->NetworkInformation(format);
}

}  // namespace engine
