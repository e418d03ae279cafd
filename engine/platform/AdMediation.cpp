// The local ad-mediation stand-in: delayed loads with a fill chance, a countdown overlay, and its reports.
#include "engine/platform/AdMediation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace engine {

namespace {

/// A number setting that must lie in [low, high]; otherwise the default, with a log line naming the field.
float CheckedFloat(const std::string& key, float def, float low, float high) {
    float v = Settings::GetFloat(key, def);
    // Both bounds are allowed. With a range of 0 to 1, a fill rate of 1.5 is replaced by the
    // default, not clamped to 1.
    if (std::isfinite(v) && v >= low && v <= high) return v;
    spdlog::warn("settings.json: {} = {} is outside {}..{}; using {}", key, v, low, high, def);
    return def;
}

const char* FormatName(AdMediation::Format format) {
    return format == AdMediation::Format::RewardedVideo ? "rewarded video" : "interstitial";
}

}  // namespace

// The field initialisers of the options serve as the defaults, so a missing or rejected number
// leaves its field unchanged.
AdStandInOptions AdStandInOptions::FromSettings() {
    AdStandInOptions o;
    o.fillRate = CheckedFloat("ads.fillRate", o.fillRate, 0, 1);
    o.loadDelay = CheckedFloat("ads.loadDelay", o.loadDelay, 0, 600);
    o.countdown = CheckedFloat("ads.countdown", o.countdown, 0, 600);
    std::string outcome = Settings::GetString("ads.outcome", "watched");
    if (outcome == "watched")
        o.outcome = AdOutcome::Watched;
    else if (outcome == "skipped")
        o.outcome = AdOutcome::Skipped;
    else if (outcome == "fails")
        o.outcome = AdOutcome::Fails;
    else
        spdlog::warn("settings.json: ads.outcome \"{}\" is none of watched, skipped, fails; using watched", outcome);
    return o;
}

// Creates the service on first use. During quitting it returns null instead of making a new object
// in a World that is going away, so callers must check the result.
AdMediation* AdMediation::Instance() {
    if (auto* m = instance_.get()) return m;
    auto* w = World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    auto* go = GameObject::Create("AdMediation");
    DontDestroyOnLoad(go);
    return go->AddComponent<AdMediation>();
}

void AdMediation::Awake() {
    // A second instance removes its whole object and leaves the registered one in place.
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
    options = AdStandInOptions::FromSettings();
}

void AdMediation::OnDestroy() {
    // The check keeps a discarded duplicate from clearing the reference to the live instance.
    if (instance_.get() == this) instance_.reset();
}

// An empty key leaves the service uninitialised, so a later call with a key still works; after
// that, further calls do nothing. The flag must be set before StartLoad, which refuses to run
// without it. Only a rewarded video is loaded here; interstitials wait for LoadInterstitial.
void AdMediation::Init(const std::string& applicationKey) {
    if (initialized_) return;
    if (applicationKey.empty()) {
        spdlog::warn("ads: no application key in the settings (ads.appKey); no ads will load");
        return;
    }
    applicationKey_ = applicationKey;
    initialized_ = true;
    spdlog::info("ads: service started (fill {}, load {} s, countdown {} s)", options.fillRate, options.loadDelay,
                 options.countdown);
    StartLoad(Format::RewardedVideo);
}

void AdMediation::ValidateIntegration() const {
    spdlog::info("ads: integration {}: rewarded videos and interstitials from the local stand-in", initialized_ ? "ready" : "not started");
}

// Entries are separated by $$$ and their fields by ~~~. A ready rewarded video gives
// 0~~~LocalAds~~~1~~~ and its JSON, then the fixed HouseAds entry.
std::string AdMediation::NetworkInformation(Format format) const {
    const bool rewarded = format == Format::RewardedVideo;
    const bool ready = rewarded ? rewardedReady_ : interstitialReady_;
    const char* local = rewarded ? "{\"placementId\":\"local-rewarded\"}" : "{\"adUnitId\":\"local-interstitial\"}";
    return std::string("0~~~LocalAds~~~") + (ready ? "1" : "0") + "~~~" + local + "$$$1~~~HouseAds~~~0~~~{}";
}

void AdMediation::StartLoad(Format format) {
    if (!initialized_ || ReadyFlag(format) || LoadingFlag(format)) return;
    // Set before the coroutine starts, so repeated requests during the delay do not start a second
    // load of the same format.
    LoadingFlag(format) = true;
    StartCoroutine(LoadRoutine(format));
}

void AdMediation::LoadInterstitial() { StartLoad(Format::Interstitial); }

Routine AdMediation::LoadRoutine(Format format) {
    for (;;) {
        // Waits in real time, so loading goes on while the game's time scale is 0.
        co_await WaitForSecondsRealtime{options.loadDelay};
        // A full fill rate skips the random draw. Otherwise a failed draw costs another whole
        // delay: at 0.25 with 2 seconds, a load takes about 8 seconds on average.
        if (options.fillRate >= 1 || Random::Value() < options.fillRate) break;
        spdlog::info("ads: no {} to fill, trying again", FormatName(format));
        // With no delay, failed tries are still spread a frame apart instead of looping within one
        // frame.
        if (options.loadDelay <= 0) co_await NextFrame{};
    }
    // Both flags are settled before the event, so a handler that asks for the ad at once finds it
    // ready.
    LoadingFlag(format) = false;
    ReadyFlag(format) = true;
    if (format == Format::RewardedVideo) {
        if (auto call = events.rewardedAvailabilityChanged) call(true);
    } else if (auto call = events.interstitialReady) {
        call();
    }
}

void AdMediation::ShowRewardedVideo(const std::string& placement) {
    StartCoroutine(ShowRoutine(Format::RewardedVideo, placement));
}

void AdMediation::ShowInterstitial(const std::string& placement) { StartCoroutine(ShowRoutine(Format::Interstitial, placement)); }

// The placement is taken by value because the coroutine outlives the caller's string.
Routine AdMediation::ShowRoutine(Format format, std::string placement) {
    const bool rewarded = format == Format::RewardedVideo;
    auto failed = [this, rewarded](const std::string& reason) {
        spdlog::info("ads: {} not shown: {}", rewarded ? "rewarded video" : "interstitial", reason);
        auto call = rewarded ? events.rewardedShowFailed : events.interstitialShowFailed;
        if (call) call(reason);
    };
    // Reports come on a later frame than the request, as from a real service.
    co_await NextFrame{};
    // State is checked after the frame's wait, not at the request. If two requests come in one
    // frame, the first opens its ad and the second is told that another is on screen.
    if (showing_) {
        failed("another ad is on screen");
        co_return;
    }
    if (!ReadyFlag(format)) {
        failed("none loaded");
        co_return;
    }
    // The ad is used up here even if it then fails to play. Rewarded videos reload by themselves;
    // an interstitial has to be requested again.
    ReadyFlag(format) = false;
    if (auto call = events.rewardedAvailabilityChanged; rewarded && call) call(false);
    if (options.outcome == AdOutcome::Fails) {
        failed("the ad failed to play");
        if (rewarded) StartLoad(format);
        co_return;
    }

    showing_ = true;
    // Clears a close left over from an earlier ad, which would end this one at once.
    closedByViewer_ = false;
    BuildOverlay(format, placement);
    spdlog::info("ads: {} opened ({})", FormatName(format), placement);
    if (auto call = rewarded ? events.rewardedOpened : events.interstitialOpened) call();

    const double start = Time::realtimeSinceStartup;
    // A skipped ad closes halfway: a countdown of 30 ends after 15 seconds. Real time is used, so
    // a paused game does not hold it up.
    const double length = options.outcome == AdOutcome::Skipped ? options.countdown * 0.5 : options.countdown;
    double left = length;
    while (left > 0 && !closedByViewer_) {
        // Rounded up, so 4.2 seconds left shows 5 and 0 is not shown while time remains.
        if (auto* t = countdownText_.get()) t->text = std::to_string(int(std::ceil(left)));
        co_await NextFrame{};
        left = length - (Time::realtimeSinceStartup - start);
    }
    // Closing early leaves time over and earns no reward. A close in the very frame the time runs
    // out still counts as watched.
    const bool watched = options.outcome == AdOutcome::Watched && left <= 0;

    // Cleared before the events, so a handler can already ask for the next ad.
    showing_ = false;
    if (auto* o = overlay_.get()) Destroy(o);
    overlay_.reset();
    countdownText_.reset();
    spdlog::info("ads: {} closed ({})", FormatName(format), watched ? "watched" : "not watched");
    if (rewarded) {
        // The reward is reported before the close, and the next load starts only after both.
        if (auto call = events.rewardedRewarded; watched && call) call(placement);
        if (auto call = events.rewardedClosed) call();
        StartLoad(format);
    } else if (auto call = events.interstitialClosed) {
        call();
    }
}

void AdMediation::CloseByViewer() {
    if (showing_) closedByViewer_ = true;
}

void AdMediation::BuildOverlay(Format format, const std::string& placement) {
    World::Batch batch;
    auto* canvas = UIBuilder::CreateCanvas("AdOverlay", kSortingOrder);
    // Hanging the overlay under this persistent object keeps it on screen through a scene change.
    canvas->transform()->SetParent(transform(), false);
    auto* root = canvas->transform();
    UIBuilder::CreateBlocker("Screen", root, {0.05f, 0.05f, 0.08f, 0.96f});
    auto label = [root](const std::string& name, const std::string& text, int size, Vec2 position, Color color) {
        auto* t = UIBuilder::CreateText(name, root, text, size, TextAnchor::MiddleCenter, color);
        t->rectTransform()->SetSize({1400, float(size) * 1.5f}).SetPosition(position);
        // Keeps the labels from taking pointer input.
        t->raycastTarget = false;
        return t;
    };
    label("Title", "Advertisement", 96, {0, 220}, Color::White());
    label("Kind", format == Format::RewardedVideo ? "Rewarded video" : "Interstitial", 48, {0, 100}, {0.8f, 0.8f, 0.85f, 1});
    label("Placement", placement, 36, {0, 30}, {0.6f, 0.6f, 0.65f, 1});
    // This starts from the full countdown; for a skipped ad the show loop replaces it with the
    // halved time before a frame passes.
    countdownText_ = label("Countdown", std::to_string(int(std::ceil(options.countdown))), 140, {0, -150}, {1, 0.82f, 0.3f, 1});
    auto* close = UIBuilder::CreateButton("Close", root, "Close");
    // Anchored to the top right corner, 160 units in and 90 down.
    close->rectTransform()->SetSize({240, 90}).SetAnchors({1, 1}, {1, 1}).SetPosition({-160, -90});
    // The handler holds a checked reference, so a click after the component is gone does nothing.
    Ref<AdMediation> self(this);
    close->onClick.AddListener([self] {
        if (auto* m = self.get()) m->CloseByViewer();
    });
    overlay_ = canvas->gameObject();
}

}  // namespace engine
