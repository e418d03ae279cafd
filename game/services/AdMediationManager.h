// The ad-mediation manager: it starts the mediation service with the application key (a setting), loads and
// shows rewarded videos and interstitials, turns the service's reports into the ads facade's three calls (video
// opened, video closed watched or not, interstitial closed), sends the server's ad log when an ad is shown and
// its status when it closes, and hands the attribution service the events of every closed ad.
#pragma once
#include <functional>
#include <string>

#include "game/shell/core/Singleton.h"

namespace game {

class AdMediationManager : public PSDK_PersistentSingleton<AdMediationManager> {
public:
    /// Longest network record sent to the server as an ad log's `adSource`, bytes: the record may carry the
    /// network's whole configuration.
    static constexpr size_t kMaxAdSource = 512;

    /// Asks the service live whether a rewarded video can be shown now.
    bool IsVideoAdsAvailable();
    /// Asks the service whether an interstitial is loaded.
    bool checkInter();
    /// Shows a rewarded video for `placement` and the level; false (nothing shown) while the cached availability
    /// says there is none. `callback`, when given, runs once the video is watched to the end.
    bool ShowRewardedAds(std::function<void()> callback, const std::string& placement, int level);
    /// Shows the loaded interstitial; when none is loaded it asks for one and answers false.
    bool ShowInterstitialAd(const std::string& placement, int level);

    /// Cached availability of rewarded videos, kept from the service's reports.
    bool isVideoAvail = false;
    /// The ad on screen as the server's ad logs name it (8-4-4-4-12 lower-case hexadecimal digits); empty when
    /// the shown ad has no log.
    const std::string& SessionId() const { return _sessionId; }

    /// The text of `detail` sent as `adSource`: at most kMaxAdSource bytes, cut on a character boundary.
    static std::string BoundedAdSource(const std::string& detail);

    void Awake() override;
    void Start() override;

private:
    void StartService();
    void SubscribeRewarded();
    void SubscribeInterstitial();
    void OnRewardedClosed();
    void OnInterstitialClosed();
    /// The two attribution events of a closed ad of kind "VIDEO" or "FULLSCREEN".
    static void Attribution(const char* kind, bool completed);

    bool started_ = false;
    bool _isFinishVideo = false;
    bool _isShowingAds = false;
    std::string _sessionId;
    std::function<void()> RewardedCompleteCallback;
};

}  // namespace game
