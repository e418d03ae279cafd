// Local stand-in for the remote-settings service: one JSON object of settings fetched from the source named
// by the setting "remote.source" (a file name inside the profile folder, or an http:// or https:// address
// fetched with the engine's HTTP client), typed reads with defaults, and a fetch-completed notification
// delivered on the main thread on a later frame than the request.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

namespace net {
class HttpClient;
}

class RemoteSettings : public Behaviour {
public:
    /// Largest answer accepted, bytes.
    static constexpr size_t kMaxBytes = 256 * 1024;

    /// The one stand-in, on an object kept across scene changes; created on first use (null without a World).
    static RemoteSettings* Instance();

    /// Called after each completed fetch (not when the source could not be read).
    void AddFetchCompletedListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// Fetches the source of the setting "remote.source"; an empty source fetches nothing. A source that is
    /// neither a plain file name nor a web address, a missing file, a network or HTTP error, or an answer that
    /// is not a JSON object is logged with the source and leaves the values as they were, without notification.
    void Fetch();
    /// Fetches were completed so far.
    int CompletedFetches() const { return completed_; }

    /// The value of `key` when it has the asked type, else `def` (a value of another type is logged).
    bool GetBool(const std::string& key, bool def) const;
    int GetInt(const std::string& key, int def) const;
    std::string GetString(const std::string& key, const std::string& def) const;

    void Awake() override;
    void OnDestroy() override;

private:
    Routine ReadFile(std::string path);
    void Apply(const std::string& source, const std::string& text);
    const nlohmann::json* Value(const std::string& key, const char* wanted, bool (*is)(const nlohmann::json&)) const;

    nlohmann::json values_ = nlohmann::json::object();
    std::vector<std::function<void()>> listeners_;
    std::unique_ptr<net::HttpClient> http_;
    int completed_ = 0;
    static inline Ref<RemoteSettings> instance_;
};

}  // namespace engine
