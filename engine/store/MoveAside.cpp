// Timestamped, collision-free names for files moved out of the way.
#include "engine/store/MoveAside.h"

#include <spdlog/spdlog.h>

#include <ctime>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

// Finds a free name built from the tag and the local time, then renames the main file and after it
// its companions. If the main rename fails, the companions are left where they are. A companion
// that fails to move is only logged, and the new name is still returned.
std::string MoveAside(const std::string& file, const std::string& tag, std::string& error) {
    static const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);

    std::error_code ec;
    // Companion names count too, since a rename can replace an existing file. symlink_status does
    // not follow links, so a dangling link also occupies its name.
    auto taken = [&](const std::string& name) {
        if (fs::exists(fs::symlink_status(name, ec))) return true;
        for (const char* c : kCompanions)
            if (fs::exists(fs::symlink_status(name + c, ec))) return true;
        return false;
    };
    std::string base = file + "." + tag + "-" + stamp;
    std::string target = base;
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);

    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* c : kCompanions) {
        std::error_code cec;
        if (!fs::exists(fs::symlink_status(file + c, cec))) continue;
        // The suffix stays at the very end, because SQLite finds these files by appending it to
        // the database's name.
        fs::rename(file + c, target + c, cec);
        if (cec) spdlog::error("saved data: could not move {}{} aside: {}", file, c, cec.message());
    }
    return target;
}

}  // namespace engine
