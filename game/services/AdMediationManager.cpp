// The ad-mediation manager: the mediation service's reports turned into the ads facade's calls.
#include "game/services/AdMediationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AdMediation.h"
#include "engine/store/Settings.h"
#include "game/services/AllInOne.h"
#include "game/services/session/LogManager.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

namespace {
/// A new random id: 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12, drawn from the game's
/// seeded generator (a seeded run repeats its ids).
std::string NewSessionId() {
    const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        out += digits[engine::Random::Next() & 15];
    }
    return out;
}
}  // namespace

void AdMediationManager::Awake() {
    if (!AwakeSingleton()) return;
    StartService();
}

void AdMediationManager::Start() { StartService(); }

void AdMediationManager::StartService() {
    if (started_) return;
    auto* service = engine::AdMediation::Instance();
    if (!service) return;
    started_ = true;
    engine::Ref<AdMediationManager> self(this);
    auto& e = service->events;
    e.rewardedAvailabilityChanged = [self](bool available) {
        if (auto* m = self.get()) m->isVideoAvail = available;
    };
    e.rewardedOpened = [self] {
        spdlog::info("OnRewardedOpenEvent");
        if (auto* m = self.get()) m->_isShowingAds = true;
        if (auto* ads = AllInOne::Existing()) ads->VideoShowed();
    };
    e.rewardedRewarded = [self](const std::string&) {
        if (auto* m = self.get()) m->_isFinishVideo = true;
    };
    e.rewardedClosed = [self] {
        spdlog::info("OnRewardedClosed");
        auto* m = self.get();
        if (!m) return;
        m->_isShowingAds = false;
        if (auto* ads = AllInOne::Existing()) ads->OnVideoComplete(m->_isFinishVideo);
        QVNet::LogManager::UpdateLogAds(m->_sessionId, m->_isFinishVideo ? QVNet::AdsStatus::Success : QVNet::AdsStatus::Fail);
    };
    // The service tells when a requested video could not play: the caller hears "not watched" at once.
    e.rewardedShowFailed = [](const std::string&) {
        if (auto* ads = AllInOne::Existing()) ads->OnVideoComplete(false);
    };
    e.interstitialOpened = [self] {
        if (auto* m = self.get()) m->_isShowingAds = true;
    };
    e.interstitialClosed = [self] {
        spdlog::info("OnInterstitialClosedEvent");
        auto* m = self.get();
        if (m) m->_isShowingAds = false;
        if (auto* s = engine::AdMediation::Instance()) s->LoadInterstitial();
        if (auto* ads = AllInOne::Existing()) ads->cbShowAdmobFULL(true);
        if (m) QVNet::LogManager::UpdateLogAds(m->_sessionId, QVNet::AdsStatus::Success);
    };
    // An interstitial that could not play still ends its opportunity, with nothing shown.
    e.interstitialShowFailed = [](const std::string&) {
        if (auto* s = engine::AdMediation::Instance()) s->LoadInterstitial();
        if (auto* ads = AllInOne::Existing()) ads->cbShowAdmobFULL(false);
    };
    service->Init(engine::Settings::GetString("ads.appKey"));
    if (TaskUtil::GetInt("removeAds") == 0) service->LoadInterstitial();
    isVideoAvail = service->IsRewardedVideoAvailable();
}

bool AdMediationManager::IsVideoAdsAvailable() {
    StartService();
    auto* s = engine::AdMediation::Instance();
    return s && s->IsRewardedVideoAvailable();
}

bool AdMediationManager::checkInter() {
    StartService();
    auto* s = engine::AdMediation::Instance();
    return s && s->IsInterstitialReady();
}

bool AdMediationManager::ShowRewardedAds(const std::string& placement, int level) {
    StartService();
    auto* s = engine::AdMediation::Instance();
    if (!s || !isVideoAvail) return false;
    _isFinishVideo = false;
    spdlog::info("ads: rewarded video for {} (level {})", placement, level);
    if (!_isShowingAds) {
        _sessionId = NewSessionId();
        QVNet::LogManager::LogAds(_sessionId, QVNet::AdsType::RewardedVideo, "rewarded", "local", "local", placement, level);
    }
    s->ShowRewardedVideo(placement);
    return true;
}

bool AdMediationManager::ShowInterstitialAd(const std::string& placement, int level) {
    StartService();
    auto* s = engine::AdMediation::Instance();
    if (!s) return false;
    if (!s->IsInterstitialReady()) {
        s->LoadInterstitial();
        return false;
    }
    spdlog::info("ads: interstitial for {} (level {})", placement, level);
    if (!_isShowingAds) {
        _sessionId = NewSessionId();
        QVNet::LogManager::LogAds(_sessionId, QVNet::AdsType::Interstitial, "interstitial", "local", "local", placement, level);
    }
    s->ShowInterstitial(placement);
    return true;
}

}  // namespace game
