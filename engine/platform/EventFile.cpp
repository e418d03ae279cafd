// Appends analytics and attribution events to the profile's events file.
#include "engine/platform/EventFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Turns one event into a line of JSON and appends it to a file in the running World's data folder.
// Append asks Path for the file, stamps the event with UtcNow, and opens, writes and closes the
// file within the one call, so no descriptor or buffer is held between events. Without a World or
// data folder Path is empty and nothing is written.
std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so both describe one instant: 1700000000456 ms
    // since the epoch leaves 456.
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    // tm counts years from 1900 and months from 0, so 126 and 11 print as 2026-12.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return text;
}
}  // namespace

std::string EventFile::Path() {
    auto* w = World::Current();
    if (!w || w->Config().dataDir.empty()) return {};
    return w->Config().dataDir + "/" + kFileName;
}

bool EventFile::Append(const std::string& service, const std::string& name, double value, const nlohmann::json& parameters) {
    const std::string path = Path();
    if (path.empty()) {
        spdlog::info("{}: event {} not kept (no profile folder)", service, name);
        return false;
    }
    // Parameters that are not an object are stored as {}, so readers can rely on that field's
    // type.
    nlohmann::json line = {{"time", UtcNow()},
                           {"name", name},
                           {"value", value},
                           {"parameters", parameters.is_object() ? parameters : nlohmann::json::object()},
                           {"service", service}};
    // Names come from the game; replacing bad UTF-8 keeps the line readable JSON whatever they hold.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // O_APPEND puts the write at the file's current end, O_NOFOLLOW fails if the last path part is
    // a symbolic link, and 0600 applies only when this call creates the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        spdlog::warn("{}: cannot open {} for event {}", service, path, name);
        return false;
    }
    // One write per line, so lines of two services never interleave.
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    if (!ok) spdlog::warn("{}: cannot write event {} to {}", service, name, path);
    return ok;
}

}  // namespace engine
