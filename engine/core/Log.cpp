// Logging set-up and the once-only warnings.
#include "engine/core/Log.h"

#include <fcntl.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_set>

namespace engine::Log {
namespace {
// Sends log messages to stderr and, when a data directory is given and its log file can be opened,
// to that file too. Init shifts the logs of earlier runs, builds the sinks and installs the logger
// as spdlog's default. The formatter passes each message through Clean, so both sinks get the same
// one-line text. WarnOnce filters by key through a mutex-guarded set that ResetOnce empties.
std::mutex gOnceMutex;
std::unordered_set<std::string> gOnce;

std::string LogName(const std::string& dir, int run) {
    return dir + (run == 0 ? "/log.txt" : "/log." + std::to_string(run) + ".txt");
}

/// Shifts log.txt to log.1.txt and so on, dropping the oldest; then makes a fresh, private log.txt.
/// False (with `why`) when the log file cannot be had safely: the run then logs to stderr only.
bool PrepareLogFile(const std::string& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::remove(LogName(dir, kKeptRuns), ec);
    // Goes from oldest to newest so each rename lands on a freed name: with kKeptRuns = 3,
    // log.2.txt moves to log.3.txt before log.1.txt moves to log.2.txt.
    for (int run = kKeptRuns - 1; run >= 0; --run) {
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(LogName(dir, run), ec))) continue;
        std::filesystem::rename(LogName(dir, run), LogName(dir, run + 1), ec);
        ::chmod(LogName(dir, run + 1).c_str(), 0600);
    }
    // O_NOFOLLOW makes the open fail if log.txt is a symbolic link, which the loop above leaves in
    // place.
    int fd = ::open(LogName(dir, 0).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // The mode given to open applies only to a file it creates, so one that was already there
    // needs this.
    bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok) why = std::string("cannot make it private: ") + std::strerror(errno);
    ::close(fd);
    return ok;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

/// The %* flag of the log pattern: the message, cleaned.
class CleanMessage final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        const std::string clean = Clean(std::string_view(msg.payload.data(), msg.payload.size()));
        dest.append(clean.data(), clean.data() + clean.size());
    }
    // spdlog clones the formatter to give sinks their own, so a custom flag must be able to copy
    // itself.
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<CleanMessage>(); }
};
}  // namespace

std::string Clean(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        const std::string_view rest = message.substr(i);
        if (StartsWithNoCase(rest, "</color>")) {
            // Skips 7 of the tag's 8 characters; the loop's ++i takes the last.
            i += 7;
            continue;
        }
        if (StartsWithNoCase(rest, "<color=")) {
            const size_t close = rest.find('>');
            // A tag counts only if it closes before another '<', so "<color=red <b>" stays as
            // plain text.
            if (close != std::string_view::npos && rest.substr(0, close).find('<', 1) == std::string_view::npos) {
                i += close;
                continue;
            }
        }
        const unsigned char c = static_cast<unsigned char>(message[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((c < 0x20 && c != '\t') || c == 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
            out += char(c);
        }
    }
    return out;
}

void Init(const std::string& dataDir, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    err->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(err);
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        std::string why;
        if (!PrepareLogFile(dataDir, why)) {
            fprintf(stderr, "log: cannot open %s/log.txt (%s); logging to the terminal only\n", dataDir.c_str(), why.c_str());
        } else {
            try {
                auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(LogName(dataDir, 0), false);
                file->set_level(spdlog::level::debug);
                sinks.push_back(file);
            } catch (const spdlog::spdlog_ex& e) {
                fprintf(stderr, "log: cannot open %s/log.txt: %s\n", dataDir.c_str(), e.what());
            }
        }
    }
    auto logger = std::make_shared<spdlog::logger>("ragdoll", sinks.begin(), sinks.end());
    // The logger lets debug through so that the sinks' own levels decide: the file takes debug,
    // stderr starts at info or, when quiet, at warn.
    logger->set_level(spdlog::level::debug);
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be registered before set_pattern, which compiles the pattern.
    formatter->add_flag<CleanMessage>('*').set_pattern("[%H:%M:%S.%e] [%^%l%$] %*");
    logger->set_formatter(std::move(formatter));
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

void WarnOnce(const std::string& key, const std::string& message) {
    {
        // Held for the set only; the message is written after the lock is released.
        std::lock_guard lock(gOnceMutex);
        if (!gOnce.insert(key).second) return;
    }
    spdlog::warn("{}", message);
}

void ResetOnce() {
    std::lock_guard lock(gOnceMutex);
    gOnce.clear();
}

}  // namespace engine::Log
