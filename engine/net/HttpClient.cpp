// libcurl GET with size and time limits; errors sorted into network errors and HTTP errors.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <atomic>

#include "engine/net/MainThreadQueue.h"
#include "engine/net/Url.h"

namespace engine::net {
namespace {

// Runs GET requests through libcurl, directly with Fetch or queued with Get. The worker in Run
// takes one job at a time, calls Fetch and posts the result to MainThreadQueue, where the callback
// runs. A Transfer carries the state of one request into curl's C callbacks. mutex_ guards jobs_
// and stopping_, while alive_ is shared with the posted tasks, so that one outliving the client
// skips its callback.
struct Transfer {
    HttpResult* result;
    size_t maxBytes;
    bool overLimit = false;
    const std::function<bool()>* cancelled;
};

// Counts the bytes as they arrive, since a server need not announce a length. With a limit of 100
// and 90 bytes held, a chunk of 10 is accepted and one of 11 refused; overLimit then tells this
// abort from other write errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->result->body.size() + n > t->maxBytes) {
        t->overLimit = true;
        return 0;  // aborts the transfer
    }
    t->result->body.insert(t->result->body.end(), data, data + n);
    return n;
}

// A nonzero return aborts the transfer. curl also calls this while no data flows, so a stalled
// request can be cancelled. The function is tested first because calling an empty std::function
// throws.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (*t->cancelled && (*t->cancelled)()) ? 1 : 0;
}

void GlobalInit() {
    // Fetch may run on several threads at once; call_once makes the others wait until curl is
    // initialised.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResult HttpClient::Fetch(const HttpRequest& request, const std::function<bool()>& cancelled) {
    GlobalInit();
    HttpResult result;
    // Set before the first early return, so that failed results also carry a masked address.
    result.finalUrl = MaskSecrets(request.url);
    auto url = ParseUrl(request.url);
    if (!url || (url->scheme != "http" && url->scheme != "https")) {
        result.networkError = true;
        result.error = "not an http or https address";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.networkError = true;
        result.error = "could not start a transfer";
        return result;
    }
    Transfer transfer{&result, request.maxBytes, false, &cancelled};
    // curl writes here during the transfer, so the buffer must live until the handle is cleaned
    // up. Zeroed, it shows whether curl left a message.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps a redirect from leading to another scheme, such as file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(request.maxRedirects));
    // Stops curl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl skips the progress callback, and with it cancellation, unless this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    if (request.timeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds * 1000));
    if (request.connectTimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutSeconds * 1000));

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    // The string belongs to the handle, so it is copied before the cleanup below.
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        result.finalUrl = MaskSecrets(effective);
    curl_easy_cleanup(curl);

    result.status = status;
    if (code != CURLE_OK) {
        result.networkError = true;
        // A partial body must not pass for a whole one. The status may still be set: an answer
        // dropped midway can give status 200 with networkError.
        result.body.clear();
        if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "body larger than " + std::to_string(request.maxBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            result.error = "cancelled";
        } else {
            result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        }
        // Keep addresses out of curl's own message: it may quote the address with its query.
        if (result.error.find("://") != std::string::npos) result.error = curl_easy_strerror(code);
    } else if (status >= 400) {
        // curl counts a 404 as a completed transfer, so the status is checked here; the body is
        // kept.
        result.httpError = true;
        result.error = "HTTP status " + std::to_string(status);
    }
    return result;
}

HttpClient::HttpClient() : alive_(std::make_shared<bool>(true)) {
    MainThreadQueue::AttachToWorld();
    // Started last, when every member the worker uses has been constructed.
    worker_ = std::thread([this] { Run(); });
}

// Must run on the main thread, as alive_ is a plain bool read there. Waiting jobs are dropped
// without a callback, and the join lasts until the running Fetch notices stopping_.
HttpClient::~HttpClient() {
    *alive_ = false;  // read only on the main thread, where callbacks run
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void HttpClient::Get(HttpRequest request, Callback done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(request), std::move(done)});
    }
    wake_.notify_one();
}

void HttpClient::Run() {
    // Takes the mutex itself, so Run must not hold it during Fetch; that also leaves Get free to
    // queue meanwhile.
    std::function<bool()> cancelled = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    };
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wakes and jobs queued before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        auto result = std::make_shared<HttpResult>(Fetch(job.request, cancelled));
        // Each caller logs its own failure in its own words; this line is for tracing requests.
        if (!result->Ok()) spdlog::debug("HTTP GET {} failed: {}", result->finalUrl, result->error);
        // Captures alive_ by value and not `this`, because the task may run after the client is
        // gone.
        MainThreadQueue::Post([alive = alive_, done = std::move(job.done), result] {
            if (*alive && done) done(*result);
        });
    }
}

}  // namespace engine::net
