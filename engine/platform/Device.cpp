// Device services on a desktop.
#include "engine/platform/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"

// Keeps a process-wide list of requested addresses and answers a few questions about the platform
// from the running World and the settings. OpenURL records an address first, then either just logs
// it or hands it to a separately started program that inherits this process's environment through
// `environ`. The package check and the cache folder read settings and the World's config on each
// call, so their answers follow changes there.
extern char** environ;

#ifndef RA_APP_VERSION
#define RA_APP_VERSION "0.0.0"
#endif

namespace engine {
namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
}  // namespace

std::string Device::AppVersion() { return RA_APP_VERSION; }

const std::vector<std::string>& Device::OpenedURLs() { return Opened(); }

bool Device::OpenURL(const std::string& url) {
    if (url.empty()) {
        spdlog::warn("open page: no address given");
        return false;
    }
    // Recorded before the headless check and before the launch, so an address whose opener fails
    // to start is listed too.
    Opened().push_back(url);
    auto* world = World::Current();
    if (!world || world->Config().headless) {
        spdlog::info("open page {} (headless: not opened)", url);
        return true;
    }
    // The opener gets the address as its one argument: no shell reads it.
    std::string program = "xdg-open";
    // posix_spawnp finds the end of the arguments by the closing nullptr.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns the error number itself, not -1 with errno; 0 means the opener was started, not that
    // a page is showing.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        spdlog::warn("open page {}: cannot start {} ({})", url, program, rc);
        return false;
    }
    spdlog::info("open page {}", url);
    // Reap the opener without waiting for it; it exits as soon as the browser has the page.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

bool Device::IsAppInstalled(const std::string& packageId) {
    spdlog::info(" ********LaunchOtherApp ");
    const nlohmann::json* installed = Settings::Find("device.installedPackages");
    if (!installed || !installed->is_array()) return false;
    // The type test comes first because get<std::string>() throws on a non-string entry.
    for (const auto& id : *installed)
        if (id.is_string() && id.get<std::string>() == packageId) return true;
    return false;
}

std::string Device::TemporaryCacheFolder() {
    auto* world = World::Current();
    if (!world || world->Config().dataDir.empty()) return "";
    return world->Config().dataDir + "/cache";
}

}  // namespace engine
