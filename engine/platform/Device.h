// Device services the game asks of the platform: the application's version, opening a web or store page, the
// installed-package check and the temporary cache folder.
#pragma once
#include <string>
#include <vector>

namespace engine {

class Device {
public:
    /// The application's version, as the build names it (the project's version).
    static std::string AppVersion();
    /// Opens `url` in the desktop's browser without a shell (the address is one argument of the opener, never
    /// parsed as a command); headless runs only log it. False when the page could not be handed over.
    static bool OpenURL(const std::string& url);
    /// Addresses opened so far in this process (headless runs included), oldest first.
    static const std::vector<std::string>& OpenedURLs();
    /// Whether an app with this package id is installed. This desktop has no other apps: the setting
    /// "device.installedPackages" (a list of ids) stands in for the device's package manager.
    static bool IsAppInstalled(const std::string& packageId);
    /// The application's temporary cache folder, "<data dir>/cache" (the device may empty it); empty without a
    /// profile folder. Not created here.
    static std::string TemporaryCacheFolder();
};

}  // namespace engine
