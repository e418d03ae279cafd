// Local stand-in for the ad-mediation service: loads rewarded videos and interstitials after a delay, shows
// each as a full-screen countdown overlay and reports opened, rewarded and closed. Fill rate, outcome, load
// delay and countdown length are settings ("ads.*"); every wait is real time, so ads run while the game is paused.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Text;

/// How every shown ad ends.
enum class AdOutcome {
    Watched,  // runs the whole countdown, then grants its reward and closes
    Skipped,  // closed by the viewer halfway through: no reward
    Fails,    // never opens: a show-failed report instead
};

/// Behaviour of the stand-in, read from the settings.
struct AdStandInOptions {
    /// Chance from 0 to 1 that one load attempt fills; an attempt that does not fill tries again.
    float fillRate = 1;
    AdOutcome outcome = AdOutcome::Watched;
    /// Real seconds from a load request (or a failed attempt) to its result.
    float loadDelay = 1.5f;
    /// Real seconds an ad stays on screen when watched to the end.
    float countdown = 5;

    /// The "ads.*" settings; a value out of range is logged with its field and replaced by the default.
    static AdStandInOptions FromSettings();
};

/// The stand-in's reports, delivered on the main thread on a frame after the request that caused them.
struct AdMediationEvents {
    std::function<void(bool available)> rewardedAvailabilityChanged;
    std::function<void()> rewardedOpened;
    std::function<void(const std::string& placement)> rewardedRewarded;
    std::function<void()> rewardedClosed;
    std::function<void(const std::string& reason)> rewardedShowFailed;
    std::function<void()> interstitialReady;
    std::function<void()> interstitialOpened;
    std::function<void()> interstitialClosed;
    std::function<void(const std::string& reason)> interstitialShowFailed;
};

class AdMediation : public Behaviour {
public:
    enum class Format { RewardedVideo, Interstitial };

    /// The one stand-in, on an object kept across scene changes; created on first use (null without a World).
    static AdMediation* Instance();

    /// Starts the service with its application key (kept, never logged) and begins loading a rewarded video.
    /// An empty key is logged and leaves the service without ads.
    void Init(const std::string& applicationKey);
    bool IsInitialized() const { return initialized_; }

    bool IsRewardedVideoAvailable() const { return rewardedReady_; }
    /// Shows the loaded rewarded video; every call ends in a closed or a show-failed report.
    void ShowRewardedVideo(const std::string& placement);
    /// Starts loading an interstitial unless one is loading or ready; interstitialReady follows.
    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady_; }
    /// Shows the loaded interstitial; every call ends in a closed or a show-failed report.
    void ShowInterstitial(const std::string& placement);

    /// Asks the service to check its set-up; the stand-in logs its configuration (never the key).
    void ValidateIntegration() const;
    /// The mediation layer's account of its ad networks for one format, in the plugin's text form: records
    /// "index~~~name~~~state~~~json" joined by "$$$", state 1 for a network with an ad loaded. The stand-in has
    /// two networks: "LocalAds" (filled by the stand-in) and "HouseAds" (never filled, no id of its own).
    std::string NetworkInformation(Format format) const;

    /// True while an ad is on screen.
    bool IsShowing() const { return showing_; }
    /// The overlay of the ad on screen, else null.
    GameObject* Overlay() const { return showing_ ? overlay_.get() : nullptr; }
    /// The viewer's close button: ends the ad on screen now, with its reward only once the countdown is over.
    void CloseByViewer();

    AdStandInOptions options;
    AdMediationEvents events;

    /// Sorting order of the overlay's canvas: above every screen and the waiting overlay.
    static constexpr int kSortingOrder = 1000;

    void Awake() override;
    void OnDestroy() override;

private:
    Routine LoadRoutine(Format format);
    Routine ShowRoutine(Format format, std::string placement);
    void BuildOverlay(Format format, const std::string& placement);
    bool& ReadyFlag(Format format) { return format == Format::RewardedVideo ? rewardedReady_ : interstitialReady_; }
    bool& LoadingFlag(Format format) { return format == Format::RewardedVideo ? rewardedLoading_ : interstitialLoading_; }
    void StartLoad(Format format);

    std::string applicationKey_;
    bool initialized_ = false;
    bool rewardedReady_ = false, rewardedLoading_ = false;
    bool interstitialReady_ = false, interstitialLoading_ = false;
    bool showing_ = false;
    bool closedByViewer_ = false;
    Ref<GameObject> overlay_;
    Ref<Text> countdownText_;
    static inline Ref<AdMediation> instance_;
};

}  // namespace engine
