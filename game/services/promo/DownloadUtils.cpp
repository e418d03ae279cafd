// Downloading the promotion list and the promo videos with the engine's HTTP client.
#include "game/services/promo/DownloadUtils.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/store/Settings.h"
#include "game/services/promo/CacheController.h"

namespace game::PelmarSDK::CrossPromotion {

using engine::net::HttpResult;

// Finds the address of the promotion list, fetches and filters the list, then downloads a batch of
// videos into the cache. Control runs through HTTP callbacks: DownloadConfig hands a filtered list
// to onSuccess, and StartBatch starts one client per missing video, each ending in OnVideo.
// batch_, pending_ and the two index sets carry the batch between those callbacks, and
// EndBatchIfDone reports once when the count reaches zero. Each HTTP callback tests the shared
// alive flag before it touches the object.
std::string DownloadUtils::ServerBaseUrl(const std::string& sessionAddress) {
    auto url = engine::net::ParseUrl(sessionAddress);
    if (!url) return "";
    const std::string scheme = url->Secure() ? "https" : "http";
    const bool defaultPort = url->port == (url->Secure() ? "443" : "80");
    // A bare IPv6 host needs its brackets back, or its colons would run into the port: "::1"
    // becomes "[::1]".
    const std::string host = url->host.find(':') != std::string::npos ? "[" + url->host + "]" : url->host;
    return scheme + "://" + host + (defaultPort ? "" : ":" + url->port) + "/";
}

// The result ends in '/' or is empty, which means no promotion. A promo.baseUrl that is set but
// invalid gives empty too; it does not fall back to server.address.
std::string DownloadUtils::BaseUrl() {
    std::string base = engine::Settings::GetString("promo.baseUrl", "");
    if (base.empty()) {
        // Our own game server hands out the promotion too: the session's address, spoken as plain http(s).
        const std::string session = engine::Settings::GetString("server.address", "ws://127.0.0.1:3000");
        base = ServerBaseUrl(session);
        if (base.empty())
            spdlog::warn("settings: server.address \"{}\" is no server address; no cross-promotion",
                         engine::net::MaskSecrets(session));
        return base;
    }
    auto url = engine::net::ParseUrl(base);
    // A query is refused because DownloadConfig appends its path to the end of this text, where it
    // would become part of the query.
    if (!url || (url->scheme != "http" && url->scheme != "https") || !url->query.empty()) {
        spdlog::warn("settings: promo.baseUrl \"{}\" is not an http or https address", engine::net::MaskSecrets(base));
        return "";
    }
    if (base.back() != '/') base += '/';
    return base;
}

std::vector<CrossGameItem> DownloadUtils::SafeList(std::vector<CrossGameItem> items, const std::string& baseUrl) {
    auto base = engine::net::ParseUrl(baseUrl);
    const std::string ownScheme = base ? base->scheme : "https";
    std::vector<CrossGameItem> safe;
    for (auto& item : items) {
        // Cache paths are local facts, so those in a received list are dropped. StartBatch would
        // also take a filled path as a video already present.
        item.VideoFixedCache.clear();
        item.VideoFloatCache.clear();
        if (!IsSafeFileName(item.Name) || !IsPackageId(item.PackageName)) {
            spdlog::warn("promotion list: game \"{}\" ({}) left out: its name cannot name a file or its package id is not one",
                         item.Name, item.PackageName);
            continue;
        }
        for (PromoType t : {PromoType::Fixed, PromoType::Float}) {
            std::string& address = t == PromoType::Fixed ? item.VideoFixedUrl : item.VideoFloatUrl;
            if (address.empty()) continue;
            auto url = engine::net::ParseUrl(address);
            // With an http base, http videos are accepted as well as https ones; with an https
            // base, or one that does not parse, only https passes.
            if (!url || (url->scheme != "https" && url->scheme != ownScheme)) {
                spdlog::warn("promotion list: {} video address of \"{}\" refused: only https addresses are fetched", Name(t),
                             item.Name);
                address.clear();
            }
        }
        if (item.VideoFixedUrl.empty() && item.VideoFloatUrl.empty()) {
            spdlog::warn("promotion list: game \"{}\" left out: no video address", item.Name);
            continue;
        }
        bool repeated = false;
        // Compares with kept entries only, so an entry dropped earlier does not block a later one
        // of the same game.
        for (const auto& kept : safe) repeated = repeated || kept.SameGame(item);
        if (repeated) {
            spdlog::warn("promotion list: game \"{}\" ({}) is listed twice; the first is used", item.Name, item.PackageName);
            continue;
        }
        safe.push_back(std::move(item));
    }
    return safe;
}

void DownloadUtils::DownloadConfig(const std::string& baseUrl, const std::string& appId,
                                   std::function<void(std::vector<CrossGameItem>)> onSuccess, std::function<void()> onError) {
    configClient_ = std::make_unique<engine::net::HttpClient>();
    auto request = [](const std::string& url) {
        engine::net::HttpRequest r{url};
        r.maxBytes = kMostListBytes;
        r.timeoutSeconds = kListSeconds;
        return r;
    };
    // The callbacks hold their own copy of this pointer, so the flag can still be read when the
    // object is gone.
    auto alive = alive_;
    auto read = [alive, baseUrl, onSuccess, onError](const HttpResult& r) {
        if (!*alive) return;
        std::string body = r.Text();
        auto items = JsonHelper::FromJson(body);
        // A reply that is not a list ends in onError; the default list is not tried for it.
        if (!items) {
            spdlog::warn("promotion list from {} is not a promotion list", engine::net::MaskSecrets(r.finalUrl));
            onError();
            return;
        }
        onSuccess(SafeList(std::move(*items), baseUrl));
    };
    const std::string url = baseUrl + "promo-config/" + appId + ".cnf";
    spdlog::warn("Start Download File Config:{}", engine::net::MaskSecrets(url));
    configClient_->Get(request(url), [this, alive, baseUrl, request, read, onError](const HttpResult& r) {
        if (!*alive) return;
        if (r.networkError) {
            spdlog::warn("promotion list: no answer from {} ({}); no promotion this time", engine::net::MaskSecrets(baseUrl),
                         r.error);
            onError();
            return;
        }
        // Only an HTTP error leads to default.cnf, and only once: if that fails too, onError
        // follows. A network error has already returned above.
        if (r.httpError) {
            const std::string fallback = baseUrl + "promo-config/default.cnf";
            spdlog::warn("Promotion Config Not Existed, Try To Download Test Config");
            spdlog::warn("Default Config Url: {}", engine::net::MaskSecrets(fallback));
            configClient_->Get(request(fallback), [alive, read, onError](const HttpResult& second) {
                if (!*alive) return;
                if (!second.Ok()) {
                    spdlog::warn("promotion list: the fall-back failed ({})", second.error);
                    onError();
                    return;
                }
                read(second);
            });
            return;
        }
        read(r);
    });
}

void DownloadUtils::StartBatch(std::vector<CrossGameItem> batch, BatchCallbacks callbacks) {
    batch_ = std::move(batch);
    callbacks_ = std::move(callbacks);
    std::vector<std::pair<PromoType, size_t>> downloads;
    for (size_t i = 0; i < batch_.size(); ++i)
        for (PromoType t : {PromoType::Fixed, PromoType::Float})
            if (!batch_[i].Url(t).empty() && batch_[i].Cache(t).empty()) downloads.emplace_back(t, i);
    // The full count is set before the first request starts, so an early finish cannot bring it to
    // zero while others still wait to start.
    pending_ = int(downloads.size());
    for (auto [t, i] : downloads) DownloadVideo(t, i);
    // Covers a batch with nothing to fetch: pending_ is 0, so downloadSuccess gets an empty list
    // right away.
    EndBatchIfDone();
}

void DownloadUtils::DownloadVideo(PromoType type, size_t index) {
    const CrossGameItem& item = batch_[index];
    spdlog::info("Video Start Downloading: {}", engine::net::MaskSecrets(item.Url(type)));
    engine::net::HttpRequest request{item.Url(type)};
    request.maxBytes = kMostVideoBytes;
    request.timeoutSeconds = kVideoSeconds;
    auto client = std::make_unique<engine::net::HttpClient>();
    auto alive = alive_;
    // Captures the index and not a reference to the item, so batch_ must keep its order and size
    // until the last video is in.
    client->Get(request, [this, alive, type, index](const HttpResult& r) {
        if (*alive) OnVideo(type, index, r);
    });
    // Keeps the client beyond this function; the local pointer would otherwise destroy it on
    // return.
    videoClients_.push_back(std::move(client));
}

void DownloadUtils::OnVideo(PromoType type, size_t index, const HttpResult& result) {
    --pending_;
    CrossGameItem& item = batch_[index];
    const std::string file = CacheController::VideoFileName(type, item);
    // The file is written before the list names it, so a failed write leaves no entry pointing to
    // a missing video. An empty file name counts as a failure.
    if (result.Ok() && !file.empty() && CacheController::WriteFile(file, result.body)) {
        spdlog::info("Download done: {}", item.Name);
        item.Cache(type) = CacheController::CachePath() + file;
        // Read afresh for each video, since the one before may have changed the file. If the fixed
        // video comes first, it adds the entry; the float video then matches that entry and fills
        // in its second path.
        auto cached = CacheController::GetCachePromoInfos();
        bool matched = false;
        for (auto& entry : cached)
            if (entry.SameGame(item) && entry.Version == item.Version) {
                entry.VideoFixedCache = item.VideoFixedCache;
                entry.VideoFloatCache = item.VideoFloatCache;
                matched = true;
            }
        if (!matched) cached.push_back(item);
        CacheController::WriteCachePromoInfos(cached);
        _videoDownloaded.insert(index);
    } else {
        spdlog::warn("promotion video of {}: {} failed ({})", item.Name, result.finalUrl,
                     result.Ok() ? "not saved in the cache" : result.error);
        // A video that arrived but could not be saved has no HTTP error, so it is reported through
        // onNetworkError.
        if (result.httpError) {
            if (callbacks_.onHttpError) callbacks_.onHttpError(item);
        } else if (callbacks_.onNetworkError) {
            callbacks_.onNetworkError(item);
        }
        _videoDownloadError.insert(index);
    }
    EndBatchIfDone();
}

void DownloadUtils::EndBatchIfDone() {
    if (ended_ || pending_ > 0) return;
    // Set before the callbacks run, so a call that comes back here returns at once.
    ended_ = true;
    auto gather = [this](const std::set<size_t>& which) {
        // The sets hold each index once and in rising order, so a game with two finished videos
        // appears once, in batch order.
        std::vector<CrossGameItem> out;
        for (size_t i : which) out.push_back(batch_[i]);
        return out;
    };
    // One failure turns the whole batch into an error: with three games done and one failed,
    // downloadError gets the failed one and downloadSuccess is not called.
    if (_videoDownloadError.empty()) {
        if (callbacks_.downloadSuccess) callbacks_.downloadSuccess(gather(_videoDownloaded));
    } else if (callbacks_.downloadError) {
        callbacks_.downloadError(gather(_videoDownloadError));
    }
}

}  // namespace game::PelmarSDK::CrossPromotion
