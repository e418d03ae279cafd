// The ads facade: every screen's rewarded videos and the loading scene's interstitials go through it, and it
// carries the hooks of the leaderboard service (sign-in, score reports, the menu's rank button).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class LeaderboardCustomAndroid;
class LeaderboardCustomIOS;

/// One leaderboard whose score is the integer saved under `keyPrefs` in the plain preference store.
struct LeaderboardEntry {
    std::string leaderboardID;
    std::string keyPrefs;
};

class AllInOne : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "AllInOne/AllInOne";
    /// Real seconds after a shown interstitial during which no other one is shown.
    static constexpr float kInterstitialBlockSeconds = 100;
    /// Real seconds between a video's closed report and its result reaching the caller.
    static constexpr float kDeliveryDelaySeconds = 0.5f;

    /// The one facade, made from its template on first use and kept across scene changes.
    static AllInOne* Instance();
    /// The facade if it exists, without making it.
    static AllInOne* Existing() { return instance.get(); }
    /// Registers the facade's template (with its leaderboard component and entries).
    static void RegisterTemplate();

    /// Nothing: calling it through Instance() makes the facade exist.
    void Init() {}
    /// True when a rewarded video can be shown now; screens poll it to enable their video buttons.
    bool CheckVideoReward();
    /// Asks for a rewarded video; `callback` later gets true only when it was watched to the end. Answers false
    /// (callback called with false at once) when no video is available, and false without calling back while
    /// another request is pending.
    bool ShowVideoReward(std::function<void(bool)> callback, const std::string& placement, int level);
    /// One interstitial opportunity; `callback` runs once: false at once when nothing is shown, true when the
    /// shown interstitial ends.
    void ShowAdmobFULL(std::function<void(bool)> callback, const std::string& placement, int level);

    // Reports of the ad-mediation manager.
    void VideoShowed();
    void OnVideoComplete(bool watched);
    /// Calls and clears the stored interstitial callback, if any.
    void cbShowAdmobFULL(bool shown);

    // Leaderboard hooks.
    void _OnShowLB();
    void _OnLoginLB();
    /// Reports every entry's saved score once signed in.
    void submitScore();
    void setLeadboardId(std::vector<LeaderboardEntry> entries) { lbentry = std::move(entries); }

    int countAdmob = 0;
    bool removeADS = false;
    int tempADS = 1;
    bool blockAds = false;
    bool bShowed = false;
    /// Real seconds within which a requested video must report that it opened.
    float timerPenanty = 4;
    bool bVideoStarted = false;
    /// A video result is on its way to the caller.
    bool bCallbacked = false;
    bool isLeaderboardLogin = false;
    engine::Ref<LeaderboardCustomAndroid> lbAndroid;
    /// The component that opens the leaderboard screen for the rank button (the Android one's show does nothing).
    engine::Ref<LeaderboardCustomIOS> lbIOS;
    std::vector<LeaderboardEntry> lbentry;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine VideoTimeout();
    engine::Routine Deliver(std::function<void(bool)> callback, bool watched);

    std::function<void(bool)> callbackVideo;
    std::function<void(bool)> aShowAdmobFULL;
    engine::RoutineHandle timeout_;
    engine::RoutineHandle unblock_;
    int deliveries_ = 0;
    static inline engine::Ref<AllInOne> instance;
};

}  // namespace game
