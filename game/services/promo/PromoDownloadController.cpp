// One download pass of the cross-promotion module.
#include "game/services/promo/PromoDownloadController.h"

#include "engine/core/Log.h"
#include "game/services/promo/CacheController.h"
#include "game/services/promo/CrossPromoFlag.h"

namespace game::PelmarSDK::CrossPromotion {

void PromoDownloadController::Awake() {
    // Without the singleton role no download pass is started from here.
    if (!AwakeSingleton()) return;
    DownloadFileConfig();
}

void PromoDownloadController::OnDestroy() {
    // The flag is shared, so it is lowered just when this controller's own batch raised it. Left
    // up, it would keep the requests in PromoController waiting.
    if (downloading_) CrossPromoFlag::IsDownloading() = false;
    downloading_ = false;
    // The role is given up only while it is still held here; another controller may have taken it
    // already.
    if (instance_.get() == this) instance_.reset();
}

void PromoDownloadController::EndPass() {
    if (ended_) return;
    // Set first, because the request callbacks test it: an answer that arrives after this point
    // does nothing, even if the object still exists. A second call returns above.
    ended_ = true;
    if (downloading_) CrossPromoFlag::IsDownloading() = false;
    downloading_ = false;
    // The role is freed before the object is destroyed, so a new controller need not wait for this
    // one to disappear.
    if (instance_.get() == this) instance_.reset();
    engine::Destroy(gameObject());
}

void PromoDownloadController::DownloadFileConfig() {
    const std::string base = DownloadUtils::BaseUrl();
    const std::string appId = CacheController::ApplicationIdentifier();
    // The pass needs all three. If one is missing it ends the same way as a failed download.
    if (base.empty() || appId.empty() || CacheController::CachePath().empty()) {
        spdlog::warn("promotion: no configuration server, application identifier or cache folder");
        OnLoadConfigError();
        return;
    }
    downloads_ = std::make_unique<DownloadUtils>();
    // The answer may come after this object is gone, so the callbacks hold a Ref and test it. The
    // test of ended_ covers the time between EndPass and the actual destruction.
    engine::Ref<PromoDownloadController> self(this);
    downloads_->DownloadConfig(
        base, appId,
        [self](std::vector<CrossGameItem> items) {
            if (self && !self->ended_) self->OnLoadConfigSuccess(std::move(items));
        },
        [self] {
            if (self && !self->ended_) self->OnLoadConfigError();
        });
}

void PromoDownloadController::OnLoadConfigError() {
    spdlog::warn("Download Cross Promotion File Config Failed");
    // Neither NoInternet nor ReadyToShowPromo is touched here. Code that waits for the pass
    // notices the failure by the controller's object being gone.
    EndPass();
}

void PromoDownloadController::OnLoadConfigSuccess(std::vector<CrossGameItem> items) {
    // The list goes into the run state first, because CheckToDownloadVideo reads it from there.
    PromoRunState::Current().CrossGameItems = std::move(items);
    CheckToDownloadVideo();
}

void PromoDownloadController::CheckToDownloadVideo() {
    if (CrossPromoFlag::IsDownloading()) return;
    CrossPromoFlag::NoInternet() = false;
    const auto& config = PromoRunState::Current().CrossGameItems;
    if (config.empty()) {
        spdlog::warn("Received data failed");
        // An empty list is published as NoInternet, which holds back both kinds of promo. EndPass
        // is not called on this path, so the object stays.
        CrossPromoFlag::NoInternet() = true;
        return;
    }
    auto batch = CacheController::CompareToGetNewPromo(config);
    if (batch.empty()) {
        spdlog::info("Have not new video");
        // Nothing is missing from the cache, so promos may be shown at once without a batch.
        CrossPromoFlag::ReadyToShowPromo() = true;
        EndPass();
        return;
    }
    StartDownloadVideos(std::move(batch));
}

void PromoDownloadController::StartDownloadVideos(std::vector<CrossGameItem> newPromos) {
    // Raised before StartBatch, which may end the batch at once when nothing is to be downloaded.
    // Raised afterwards, it would overwrite the lowering done by the end callbacks and stay up.
    CrossPromoFlag::IsDownloading() = true;
    downloading_ = true;
    // Absent when this is called without DownloadFileConfig having run first.
    if (!downloads_) downloads_ = std::make_unique<DownloadUtils>();
    engine::Ref<PromoDownloadController> self(this);
    DownloadUtils::BatchCallbacks callbacks;
    callbacks.downloadSuccess = [self](const std::vector<CrossGameItem>&) {
        if (self && !self->ended_) self->DownloadAllVideoSuccess();
    };
    callbacks.downloadError = [self](const std::vector<CrossGameItem>&) {
        if (self && !self->ended_) self->DownloadAllVideoError();
    };
    // The two callbacks for single items just log. The pass is ended by the two batch callbacks
    // above.
    callbacks.onNetworkError = [](const CrossGameItem& item) { spdlog::warn("Network Error: {}", item.Name); };
    callbacks.onHttpError = [](const CrossGameItem& item) {
        spdlog::warn("Http Error, please check url and try again: {}", item.Name);
    };
    downloads_->StartBatch(std::move(newPromos), std::move(callbacks));
}

void PromoDownloadController::DownloadAllVideoSuccess() {
    spdlog::warn("Downloaded All Video Success");
    // Both flags change within one call, so a request that wakes on the next frame finds the
    // downloads ended and the promos ready together.
    CrossPromoFlag::IsDownloading() = false;
    CrossPromoFlag::ReadyToShowPromo() = true;
    EndPass();
}

void PromoDownloadController::DownloadAllVideoError() {
    spdlog::warn("Downloaded Video Error");
    CrossPromoFlag::IsDownloading() = false;
    // The videos that did arrive (and those of earlier runs) may still be shown.
    for (const auto& entry : CacheController::GetCachePromoInfos())
        for (PromoType t : {PromoType::Fixed, PromoType::Float})
            if (CacheController::IsFileExisted(entry.Cache(t))) CrossPromoFlag::ReadyToShowPromo() = true;
    // One cached clip of either kind is enough for ready. If none is found, the flag keeps the
    // value it had.
    EndPass();
}

}  // namespace game::PelmarSDK::CrossPromotion
