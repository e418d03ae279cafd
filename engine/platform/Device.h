// Device services the game asks of the platform: the application's version and opening a web or store page.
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
};

}  // namespace engine
