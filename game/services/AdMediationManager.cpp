// The ad-mediation manager: the mediation service's reports turned into the ads facade's calls, the server's ad
// logs and the attribution events.
#include "game/services/AdMediationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Attribution.h"
#include "engine/store/Settings.h"
#include "game/services/AllInOne.h"
#include "game/services/MediationInfo.h"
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

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
}  // namespace

std::string AdMediationManager::BoundedAdSource(const std::string& detail) {
    if (detail.size() <= kMaxAdSource) return detail;
    size_t end = kMaxAdSource;
    // Never cut inside a UTF-8 sequence: step back over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(detail[end]) & 0xC0) == 0x80) --end;
    return detail.substr(0, end);
}

void AdMediationManager::Awake() {
    if (!AwakeSingleton()) return;
    // The service starts as soon as the manager exists, so that its first video is loading before any screen asks.
    StartService();
}

void AdMediationManager::Start() { StartService(); }

void AdMediationManager::StartService() {
    if (started_) return;
    auto* service = engine::AdMediation::Instance();
    if (!service) return;
    started_ = true;
    service->Init(engine::Settings::GetString("ads.appKey"));
    service->ValidateIntegration();
    if (TaskUtil::GetInt("removeAds") == 0) {
        service->LoadInterstitial();
        SubscribeInterstitial();
    }
    isVideoAvail = service->IsRewardedVideoAvailable();
    SubscribeRewarded();
}

void AdMediationManager::SubscribeRewarded() {
    auto& e = engine::AdMediation::Instance()->events;
    engine::Ref<AdMediationManager> self(this);
    e.rewardedAvailabilityChanged = [self](bool available) {
        if (auto* m = self.get()) m->isVideoAvail = available;
    };
    e.rewardedOpened = [self] {
        spdlog::info("OnRewardedOpenEvent");
        if (auto* ads = AllInOne::Existing()) ads->VideoShowed();
        if (auto* m = self.get()) m->_isShowingAds = true;
    };
    e.rewardedRewarded = [self](const std::string&) {
        if (auto* m = self.get()) m->_isFinishVideo = true;
    };
    e.rewardedClosed = [self] {
        if (auto* m = self.get()) m->OnRewardedClosed();
    };
    // The service tells when a requested video could not play: the caller hears "not watched" at once.
    e.rewardedShowFailed = [self](const std::string&) {
        if (auto* ads = AllInOne::Existing()) ads->OnVideoComplete(false);
        if (auto* m = self.get(); m && !m->_isShowingAds && !m->_sessionId.empty()) {
            QVNet::LogManager::UpdateLogAds(m->_sessionId, QVNet::AdsStatus::Fail);
            m->_sessionId.clear();
        }
    };
}

void AdMediationManager::SubscribeInterstitial() {
    auto& e = engine::AdMediation::Instance()->events;
    engine::Ref<AdMediationManager> self(this);
    e.interstitialOpened = [self] {
        spdlog::info("OnInterstitialOpenedEvent");
        if (auto* m = self.get()) m->_isShowingAds = true;
    };
    e.interstitialClosed = [self] {
        if (auto* m = self.get()) m->OnInterstitialClosed();
    };
    // An interstitial that could not play still ends its opportunity, with nothing shown.
    e.interstitialShowFailed = [self](const std::string&) {
        if (auto* s = engine::AdMediation::Instance()) s->LoadInterstitial();
        if (auto* ads = AllInOne::Existing()) ads->cbShowAdmobFULL(false);
        if (auto* m = self.get(); m && !m->_isShowingAds && !m->_sessionId.empty()) {
            QVNet::LogManager::UpdateLogAds(m->_sessionId, QVNet::AdsStatus::Fail);
            m->_sessionId.clear();
        }
    };
}

void AdMediationManager::Attribution(const char* kind, bool completed) {
    auto* service = engine::Attribution::Instance();
    if (!service) return;
    const std::string lower = Lower(kind);
    service->SendRichEvent("af_ad_opened_" + lower, {{"af_type", kind}});
    if (completed) service->SendRichEvent("af_ad_complete_" + lower, {{"af_type", kind}});
}

void AdMediationManager::OnRewardedClosed() {
    spdlog::info("OnRewardedClosed");
    _isShowingAds = false;
    // The reward of this video is used up here: a later video starts from "not watched".
    const bool watched = _isFinishVideo;
    _isFinishVideo = false;
    Attribution("VIDEO", watched);
    if (watched) {
        if (auto callback = std::move(RewardedCompleteCallback)) callback();
        RewardedCompleteCallback = nullptr;
    }
    if (auto* ads = AllInOne::Existing()) ads->OnVideoComplete(watched);
    // A video shown without its log (no network information) has no session on the server to update.
    if (!_sessionId.empty())
        QVNet::LogManager::UpdateLogAds(_sessionId, watched ? QVNet::AdsStatus::Success : QVNet::AdsStatus::Fail);
    _sessionId.clear();
}

void AdMediationManager::OnInterstitialClosed() {
    spdlog::info("OnInterstitialClosedEvent");
    _isShowingAds = false;
    _isFinishVideo = false;
    if (auto* s = engine::AdMediation::Instance()) s->LoadInterstitial();
    Attribution("FULLSCREEN", true);
    if (auto* ads = AllInOne::Existing()) ads->cbShowAdmobFULL(true);
    if (!_sessionId.empty()) QVNet::LogManager::UpdateLogAds(_sessionId, QVNet::AdsStatus::Success);
    _sessionId.clear();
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

bool AdMediationManager::ShowRewardedAds(std::function<void()> callback, const std::string& placement, int level) {
    StartService();
    auto* s = engine::AdMediation::Instance();
    if (!s || !isVideoAvail) return false;
    RewardedCompleteCallback = std::move(callback);
    _isFinishVideo = false;
    spdlog::info("ads: rewarded video for {} (level {})", placement, level);
    s->ShowRewardedVideo(placement);
    auto info = PelmarSDK::MediationInfo::GetAvailableAdsInformation();
    if (_isShowingAds) return true;
    if (!info) {
        // The id changes only with a log the server receives, so no status goes to a session it never saw.
        spdlog::info("ads: no network information; the video for {} is shown without its server log", placement);
        _sessionId.clear();
        return true;
    }
    _sessionId = NewSessionId();
    QVNet::LogManager::LogAds(_sessionId, QVNet::AdsType::RewardedVideo, info->Id, BoundedAdSource(info->Detail), info->Name,
                              placement, level);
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
    s->ShowInterstitial(placement);
    // The interstitial's own network list, id and record.
    auto info = PelmarSDK::MediationInfo::GetAvailableInterstitialInformation();
    if (_isShowingAds) return true;
    if (!info) {
        spdlog::info("ads: no network information; the interstitial for {} is shown without its server log", placement);
        _sessionId.clear();
        return true;
    }
    _sessionId = NewSessionId();
    QVNet::LogManager::LogAds(_sessionId, QVNet::AdsType::Interstitial, info->Id, BoundedAdSource(info->Detail), info->Name,
                              placement, level);
    return true;
}

}  // namespace game
