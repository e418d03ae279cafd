// Keeps one kind of log line from flooding the log: at most `perSecond` lines a second; the next line that
// gets through says how many were left out. Safe from any thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace engine::net {

class LogLimiter {
public:
    explicit LogLimiter(int perSecond = 5) : perSecond_(perSecond) {}
    /// true when this line may be written; `note` is then "" or " (N similar lines left out)".
    bool Allow(std::string& note) {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (now - windowStart_ >= std::chrono::seconds(1)) {
            windowStart_ = now;
            inWindow_ = 0;
        }
        if (inWindow_ >= perSecond_) {
            ++skipped_;
            return false;
        }
        ++inWindow_;
        note = skipped_ ? " (" + std::to_string(skipped_) + " similar lines left out)" : "";
        skipped_ = 0;
        return true;
    }

private:
    std::mutex mutex_;
    int perSecond_;
    int inWindow_ = 0;
    size_t skipped_ = 0;
    std::chrono::steady_clock::time_point windowStart_{};
};

}  // namespace engine::net
