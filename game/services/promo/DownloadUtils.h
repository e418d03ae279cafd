// The cross-promotion downloads: the promotion list from the configuration server (with its one fall-back) and
// one batch of videos, each written into the cache folder as it arrives. Owned by the download component:
// destroying it cancels every request still running.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "game/services/promo/CrossGameItem.h"

namespace game::PelmarSDK::CrossPromotion {

class DownloadUtils {
public:
    /// Limits of the list download: bytes and real seconds.
    static constexpr size_t kMostListBytes = 1u << 20;
    static constexpr double kListSeconds = 20;
    /// Limits of one video download: bytes and real seconds.
    static constexpr size_t kMostVideoBytes = 48u << 20;
    static constexpr double kVideoSeconds = 180;

    /// The configuration server's base address ending in '/': the setting "promo.baseUrl" when set, else the game
    /// server of "server.address" (which answers the promotion requests too); empty when neither gives an http or
    /// https address (logged).
    static std::string BaseUrl();
    /// The plain http(s) root of a session address ("ws://host:3000/..." -> "http://host:3000/"); empty when it is
    /// not an address.
    static std::string ServerBaseUrl(const std::string& sessionAddress);
    /// Makes a received list safe to use: cache members dropped (the cache paths are always ours), games whose name
    /// cannot name a file or whose package id is not one left out, video addresses that are neither https nor of the
    /// base address's own scheme cleared, games left with no address and repeats of a game left out. Each is logged.
    static std::vector<CrossGameItem> SafeList(std::vector<CrossGameItem> items, const std::string& baseUrl);

    /// GET base + "promo-config/" + app id + ".cnf"; on an error status once more with "promo-config/default.cnf".
    /// `onSuccess` gets the safe list; `onError` runs once on a network error, on an error of the fall-back, or on
    /// a body that is not the list format.
    void DownloadConfig(const std::string& baseUrl, const std::string& appId,
                        std::function<void(std::vector<CrossGameItem>)> onSuccess, std::function<void()> onError);

    struct BatchCallbacks {
        /// Every download of the batch succeeded: the finished items, with their cache paths.
        std::function<void(const std::vector<CrossGameItem>&)> downloadSuccess;
        /// The batch has ended and some downloads failed: the failed items (the others are in the cache).
        std::function<void(const std::vector<CrossGameItem>&)> downloadError;
        std::function<void(const CrossGameItem&)> onNetworkError;
        std::function<void(const CrossGameItem&)> onHttpError;
    };
    /// Starts every video of the batch at once: a fixed one where VideoFixedUrl is set and VideoFixedCache empty,
    /// then a float one likewise. A failed video is left out and the others go on; the batch ends when all have
    /// answered (at once when nothing is to be downloaded).
    void StartBatch(std::vector<CrossGameItem> batch, BatchCallbacks callbacks);

private:
    void DownloadVideo(PromoType type, size_t index);
    void OnVideo(PromoType type, size_t index, const engine::net::HttpResult& result);
    void EndBatchIfDone();

    std::unique_ptr<engine::net::HttpClient> configClient_;
    std::vector<std::unique_ptr<engine::net::HttpClient>> videoClients_;
    std::vector<CrossGameItem> batch_;
    BatchCallbacks callbacks_;
    std::set<size_t> _videoDownloaded, _videoDownloadError;
    int pending_ = 0;
    bool ended_ = false;
    /// Read by the request callbacks: false once this downloader is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~DownloadUtils() { *alive_ = false; }
};

}  // namespace game::PelmarSDK::CrossPromotion
