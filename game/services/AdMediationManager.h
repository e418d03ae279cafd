// The ad-mediation manager, reduced to what the ads facade needs: it starts the mediation service with the
// application key, answers availability, shows rewarded videos and interstitials, and turns the service's
// reports into the facade's three calls (video opened, video closed watched or not, interstitial closed).
#pragma once
#include <string>

#include "game/shell/core/Singleton.h"

namespace game {

class AdMediationManager : public PSDK_PersistentSingleton<AdMediationManager> {
public:
    /// Asks the service live whether a rewarded video can be shown now.
    bool IsVideoAdsAvailable();
    /// Asks the service whether an interstitial is loaded.
    bool checkInter();
    /// Shows a rewarded video for `placement` and the level; false (nothing shown) when none is available.
    bool ShowRewardedAds(const std::string& placement, int level);
    /// Shows the loaded interstitial; when none is loaded it asks for one and answers false.
    bool ShowInterstitialAd(const std::string& placement, int level);

    /// Cached availability of rewarded videos, kept from the service's reports.
    bool isVideoAvail = false;

    void Awake() override;
    void Start() override;

private:
    void StartService();
    bool started_ = false;
    bool _isFinishVideo = false;
    bool _isShowingAds = false;
    /// The ad on screen, as the server's ad logs name it.
    std::string _sessionId;
};

}  // namespace game
