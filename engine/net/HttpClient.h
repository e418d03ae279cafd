// HTTP GET on a worker thread (libcurl); each answer is handed to the main thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::net {

struct HttpRequest {
    std::string url;
    /// Whole transfer limit, real seconds (0: none).
    double timeoutSeconds = 30;
    /// Connect limit, real seconds.
    double connectTimeoutSeconds = 10;
    /// Largest body accepted, bytes; a longer body fails the request.
    size_t maxBytes = 64u << 20;
    /// Redirects followed (0: none).
    int maxRedirects = 5;
};

struct HttpResult {
    /// The request reached no answer: refused, unresolved, timed out, dropped, over the size limit.
    bool networkError = false;
    /// An answer came with an error status (400 and above).
    bool httpError = false;
    /// HTTP status of the last answer (0 when there was none).
    long status = 0;
    std::vector<uint8_t> body;
    /// What went wrong, for the log; empty on success.
    std::string error;
    /// The address after redirects, secrets masked.
    std::string finalUrl;
    bool Ok() const { return !networkError && !httpError; }
    std::string Text() const { return std::string(body.begin(), body.end()); }
};

/// Runs GET requests one after another on its own worker thread. Callbacks run on the main thread
/// (through MainThreadQueue), never after the client is destroyed. Destroying the client cancels
/// the request in flight.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a GET; `done` runs on the main thread with the result.
    void Get(HttpRequest request, Callback done);
    /// Runs a GET on the calling thread (the worker uses it; tools may too).
    static HttpResult Fetch(const HttpRequest& request, const std::function<bool()>& cancelled = {});

private:
    struct Job {
        HttpRequest request;
        Callback done;
    };
    void Run();

    std::shared_ptr<bool> alive_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine::net
