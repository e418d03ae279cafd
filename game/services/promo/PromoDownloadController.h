// The download component on "[PromoDownloader]": one download pass per start of the module (the promotion list,
// then the videos the cache lacks), publishing its progress through CrossPromoFlag. It survives scene changes.
#pragma once
#include <memory>
#include <vector>

#include "game/services/promo/DownloadUtils.h"
#include "game/shell/core/Singleton.h"

namespace game::PelmarSDK::CrossPromotion {

class PromoDownloadController : public PSDK_PersistentSingleton<PromoDownloadController> {
public:
    void Awake() override;
    void OnDestroy() override;

    void DownloadFileConfig();
    void CheckToDownloadVideo();
    void StartDownloadVideos(std::vector<CrossGameItem> newPromos);

    /// True once the pass has ended (its object is going away).
    bool Ended() const { return ended_; }
    /// Ends this pass now (its requests are no longer heard) and lets a new controller take the role.
    void EndPass();

private:
    void OnLoadConfigSuccess(std::vector<CrossGameItem> items);
    void OnLoadConfigError();
    void DownloadAllVideoSuccess();
    void DownloadAllVideoError();

    std::unique_ptr<DownloadUtils> downloads_;
    bool ended_ = false;
    bool downloading_ = false;  // this controller's batch set IsDownloading
};

}  // namespace game::PelmarSDK::CrossPromotion
