// The remote-settings stand-in: a JSON object from a profile file or a web address.
#include "engine/platform/RemoteSettings.h"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/store/Settings.h"

namespace engine {

namespace {
// Loads a JSON object from a configured source and serves typed values from it. Fetch picks one of
// two routes, an HTTP request or a coroutine reading a local file, and both end in Apply, which
// swaps in the new values and then calls the listeners. The typed getters share Value, which
// checks the type and leaves the default to them. A failure on either route returns before the
// stored values are touched.
constexpr const char* kSourceSetting = "remote.source";

bool IsWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

/// A file name that stays inside the profile folder: no separators, no leading dot, printable characters only.
bool IsPlainFileName(const std::string& s) {
    // "remote.json" passes; "../remote.json" and ".remote" fail on the leading dot, "a/b.json" on
    // its separator.
    if (s.empty() || s.size() > 128 || s[0] == '.') return false;
    for (unsigned char c : s)
        if (c == '/' || c == '\\' || c < 0x20 || c >= 0x7f) return false;
    return true;
}
}  // namespace

RemoteSettings* RemoteSettings::Instance() {
    if (auto* r = instance_.get()) return r;
    auto* w = World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    auto* go = GameObject::Create("RemoteSettings");
    DontDestroyOnLoad(go);
    return go->AddComponent<RemoteSettings>();
}

void RemoteSettings::Awake() {
    // A second component destroys its own object and leaves the registered instance in place.
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void RemoteSettings::OnDestroy() {
    // Only the registered instance clears the reference; a duplicate on its way out must not.
    if (instance_.get() == this) instance_.reset();
    http_.reset();
}

void RemoteSettings::Fetch() {
    const std::string source = Settings::GetString(kSourceSetting, "");
    if (source.empty()) {
        spdlog::info("remote settings: no source ({} is empty); nothing fetched", kSourceSetting);
        return;
    }
    // Tested before the file name rule, which would refuse a web address because of its slashes.
    if (IsWebAddress(source)) {
        // The client is created on the first web fetch and reused afterwards, so file sources
        // never need one.
        if (!http_) http_ = std::make_unique<net::HttpClient>();
        net::MainThreadQueue::AttachToWorld();
        net::HttpRequest request;
        request.url = source;
        request.maxBytes = kMaxBytes;
        request.timeoutSeconds = 15;
        // The answer may arrive after this component is destroyed; the Ref then gives null and the
        // answer is dropped.
        Ref<RemoteSettings> self(this);
        http_->Get(request, [self](const net::HttpResult& result) {
            auto* r = self.get();
            if (!r) return;
            if (!result.Ok()) {
                spdlog::warn("remote settings: {} failed ({}{}); the values stay", result.finalUrl,
                             result.networkError ? "no answer: " : "HTTP error: ",
                             result.networkError ? result.error : std::to_string(result.status));
                return;
            }
            r->Apply(result.finalUrl, result.Text());
        });
        return;
    }
    if (!IsPlainFileName(source)) {
        spdlog::warn("settings.json: {} \"{}\" is neither a file name in the profile folder nor a web address; nothing fetched",
                     kSourceSetting, Excerpt(source));
        return;
    }
    auto* w = World::Current();
    if (!w || w->Config().dataDir.empty()) {
        spdlog::info("remote settings: no profile folder for {}", source);
        return;
    }
    StartCoroutine(ReadFile(w->Config().dataDir + "/" + source));
}

// `path` is taken by value so that it lives in the coroutine across the wait; a reference to the
// caller's temporary string would dangle by the next frame.
Routine RemoteSettings::ReadFile(std::string path) {
    // The answer comes on a later frame than the request, as from a real service.
    co_await NextFrame{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::info("remote settings: no file {}; the values stay", path);
        co_return;
    }
    std::string text;
    // One byte more than the limit is requested: 262144 bytes read means the file fits, 262145
    // means it is too large, without reading the rest.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    // read() sets the fail state when the file ends early, which is the normal case here; gcount()
    // still gives the bytes received.
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxBytes) {
        spdlog::warn("remote settings: {} is larger than {} bytes; the values stay", path, kMaxBytes);
        co_return;
    }
    Apply(path, text);
}

void RemoteSettings::Apply(const std::string& source, const std::string& text) {
    nlohmann::json doc = ParseBoundedJson(text);
    if (!doc.is_object()) {
        spdlog::warn("remote settings: {} is not a JSON object; the values stay", source);
        return;
    }
    // Replaces the whole object instead of merging, so a key absent from the new answer falls back
    // to its default. Values and count are both updated before listeners run, so they see the new
    // state.
    values_ = std::move(doc);
    ++completed_;
    spdlog::info("remote settings: {} value(s) fetched from {}", values_.size(), source);
    // A listener may add listeners: walk a copy.
    auto listeners = listeners_;
    // A listener added during this walk is first called on the next completed fetch.
    for (auto& l : listeners)
        if (l) l();
}

// The returned pointer refers into `values_` and is good only until the next Apply, so the getters
// copy the value out at once. A missing key gives null silently; a value of the wrong type is
// logged with `wanted`.
const nlohmann::json* RemoteSettings::Value(const std::string& key, const char* wanted, bool (*is)(const nlohmann::json&)) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (is(*it)) return &*it;
    spdlog::warn("remote settings: \"{}\" is not {}; its default is used", key, wanted);
    return nullptr;
}

bool RemoteSettings::GetBool(const std::string& key, bool def) const {
    auto* v = Value(key, "a boolean", [](const nlohmann::json& j) { return j.is_boolean(); });
    return v ? v->get<bool>() : def;
}

int RemoteSettings::GetInt(const std::string& key, int def) const {
    // The range test comes before the narrowing to int: 3000000000 yields the default instead of a
    // wrapped number, and so does 2.5, which is not an integer.
    auto* v = Value(key, "a whole number", [](const nlohmann::json& j) {
        if (j.is_number_integer()) return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
        if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(INT32_MAX);
        return false;
    });
    return v ? int(v->get<int64_t>()) : def;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& def) const {
    auto* v = Value(key, "a text", [](const nlohmann::json& j) { return j.is_string(); });
    return v ? v->get<std::string>() : def;
}

}  // namespace engine
