// Which ad networks the mediation layer has loaded, read from its native plugin's text answer, and the first
// available one, whose id and name go into the server's ad logs.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace PelmarSDK {

/// One ad network of the mediation layer.
struct AdsInformation {
    std::string Name;
    bool Available = false;
    /// Placement or unit id; "default" when the record names none.
    std::string Id;
    /// The network's JSON record as received.
    std::string Detail;
    /// Name ";" True|False ";" Id.
    std::string ToString() const { return Name + ";" + (Available ? "True" : "False") + ";" + Id; }
};

class MediationInfo {
public:
    /// Which list of the controller configuration gives ids to records that name none.
    enum class Kind { RewardedVideo, Interstitial };

    /// The plugin's text for rewarded-video networks, or nothing (logged "MediationInfo: ...") on failure.
    static std::optional<std::string> GetAdsInformationString();
    static std::optional<std::string> GetInterstitialInformationString();
    /// The records of the rewarded-video text; nothing when the text is absent or empty.
    static std::optional<std::vector<AdsInformation>> GetAdsInformation();
    static std::optional<std::vector<AdsInformation>> GetInterstitialInformation();
    /// The first available record, else nothing.
    static std::optional<AdsInformation> GetAvailableAdsInformation();
    static std::optional<AdsInformation> GetAvailableInterstitialInformation();

    /// Parses a plugin text: records split at "$$$", fields at "~~~" (empty pieces dropped): index, name, state
    /// (1 = available; a text that is not a number reads as -1), JSON record. A record that fails is skipped with
    /// an error line. Nothing when `text` is empty.
    static std::optional<std::vector<AdsInformation>> Parse(const std::string& text, Kind kind);
};

}  // namespace PelmarSDK
