// The ads facade: rewarded-video requests with one result each, counted interstitial opportunities with
// their 100-second block, and the leaderboard hooks.
#include "game/services/AllInOne.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/services/AdMediationManager.h"
#include "game/services/LeaderboardCustomAndroid.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Passes ad requests to the mediation manager and carries each result back to the caller's
// callback. A rewarded request parks its callback in `callbackVideo`; a close report, a failure
// report or the time-out takes it out through `OnVideoComplete`, and `Deliver` calls it after a
// short delay. An interstitial's callback waits in `aShowAdmobFULL` until `cbShowAdmobFULL`
// empties it. `Instance()` relies on `Awake` to fill the static reference, and gives null when the
// world is absent or quitting, so callers must check it.
AllInOne* AllInOne::Instance() {
    if (auto* a = instance.get()) return a;
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    if (!engine::Instantiate(kTemplate)) {
        spdlog::warn("ads: no template {}; the facade runs without its leaderboard", kTemplate);
        engine::GameObject::Create("AllInOne")->AddComponent<AllInOne>();
    }
    return instance.get();
}

void AllInOne::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    isLeaderboardLogin = false;
    blockAds = false;
    removeADS = TaskUtil::GetInt("removeAds") != 0;
    countAdmob = TaskUtil::GetInt("CountADS");
    // The mediation service starts now, so that its first video is loading before any screen asks.
    AdMediationManager::Instance();
}

void AllInOne::OnDestroy() {
    // A duplicate destroyed by `Awake` must not clear the reference to the facade that stays.
    if (instance.get() == this) instance.reset();
}

bool AllInOne::CheckVideoReward() {
    auto* m = AdMediationManager::Instance();
    return m && m->IsVideoAdsAvailable();
}

bool AllInOne::ShowVideoReward(std::function<void(bool)> callback, const std::string& placement, int level) {
    if (bShowed) return false;
    bShowed = true;
    auto* m = AdMediationManager::Instance();
    const bool accepted = m && m->ShowRewardedAds(nullptr, placement, level);
    callbackVideo = std::move(callback);
    if (accepted) {
        Manager::ShowWaiting();
        bVideoStarted = false;
        // A time-out left from an earlier request must not judge this one.
        timeout_.Stop();
        timeout_ = StartCoroutine(VideoTimeout());
        return true;
    }
    Manager::HideWaiting();
    // The callback is moved out and `bShowed` cleared before the call, so the callback may itself
    // request another video without being turned away.
    auto refused = std::move(callbackVideo);
    callbackVideo = nullptr;
    bShowed = false;
    if (refused) refused(false);
    return false;
}

engine::Routine AllInOne::VideoTimeout() {
    co_await engine::WaitForSecondsRealtime{timerPenanty};
    // Only the opening is timed: once `VideoShowed` has set the flag, the video may run for any
    // length.
    if (!bVideoStarted) {
        spdlog::info("ads: the video did not open within {} s: not watched", timerPenanty);
        OnVideoComplete(false);
        bVideoStarted = true;
    }
}

void AllInOne::VideoShowed() { bVideoStarted = true; }

void AllInOne::OnVideoComplete(bool watched) {
    bShowed = false;
    // A second report for an answered request, such as a close after the time-out, finds no
    // callback and stops here.
    if (!callbackVideo) return;
    // The result leaves with its own callback: a request made during the delivery delay keeps its own.
    auto callback = std::move(callbackVideo);
    callbackVideo = nullptr;
    timeout_.Stop();
    StartCoroutine(Deliver(std::move(callback), watched));
}

engine::Routine AllInOne::Deliver(std::function<void(bool)> callback, bool watched) {
    ++deliveries_;
    bCallbacked = true;
    co_await engine::WaitForSecondsRealtime{kDeliveryDelaySeconds};
    // Deliveries can overlap: with two under way the first lowers the count to 1 and the flag
    // stays true, and the second lowers it to 0 and clears it.
    bCallbacked = --deliveries_ > 0;
    // A request made during the delay has put up its own waiting screen, which must stay.
    if (!bShowed) Manager::HideWaiting();
    callback(watched);
}

void AllInOne::ShowAdmobFULL(std::function<void(bool)> callback, const std::string& placement, int level) {
    if (removeADS) {
        if (callback) callback(false);
        return;
    }
    // The count rises and is saved even when nothing can be shown; with `tempADS` at 1, a saved 0
    // becomes 1 and already qualifies.
    ++countAdmob;
    TaskUtil::SetInt("CountADS", countAdmob);
    auto* m = AdMediationManager::Instance();
    if (countAdmob >= tempADS && !blockAds && m && m->checkInter()) {
        m->ShowInterstitialAd(placement, level);
        blockAds = true;
        // An earlier interstitial that never reported its end still answers its caller, once.
        cbShowAdmobFULL(true);
        aShowAdmobFULL = std::move(callback);
        unblock_.Stop();
        engine::Ref<AllInOne> self(this);
        // The block runs from the show request, not from the close; the weak reference makes the
        // timer harmless if the facade is gone.
        unblock_ = ScheduleRealtime(kInterstitialBlockSeconds, [self] {
            if (auto* a = self.get()) a->blockAds = false;
        });
        return;
    }
    if (callback) callback(false);
}

void AllInOne::cbShowAdmobFULL(bool shown) {
    // Emptying the slot before the call means a repeated report calls nothing, and a callback
    // stored during the call is kept.
    auto callback = std::move(aShowAdmobFULL);
    aShowAdmobFULL = nullptr;
    if (callback) callback(shown);
}

// Gaining and losing focus both answer a waiting interstitial caller with true; a later close
// report then finds the slot empty.
void AllInOne::OnApplicationFocus(bool) { cbShowAdmobFULL(true); }

void AllInOne::_OnShowLB() {
    if (auto* lb = lbIOS.get())
        lb->showLeaderBoardsUI();
    else if (auto* android = lbAndroid.get())
        android->OnShowLeaderBoard();
}

void AllInOne::_OnLoginLB() {
    if (auto* lb = lbAndroid.get()) lb->LoginLB();
}

void AllInOne::submitScore() {
    auto* lb = lbAndroid.get();
    if (!isLeaderboardLogin || !lb) return;
    for (const auto& entry : lbentry) lb->SummitScores(entry.leaderboardID, entry.keyPrefs);
}

void AllInOne::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [] {
        auto* go = engine::GameObject::Create("AllInOne");
        auto* ads = go->AddComponent<AllInOne>();
        // Both leaderboard objects are children of the facade, so they persist and are destroyed
        // with it.
        auto* board = engine::GameObject::Create("LeaderboardAndroid", go->transform());
        ads->lbAndroid = board->AddComponent<LeaderboardCustomAndroid>();
        auto* screen = engine::GameObject::Create("LeaderboardIOS", go->transform());
        ads->lbIOS = screen->AddComponent<LeaderboardCustomIOS>();
        ads->lbentry = {{"ragdoll_arena_player_level", "PlayerLevel"}, {"ragdoll_arena_survival_turns", "TurnHigh"}};
        return go;
    });
}

}  // namespace game
