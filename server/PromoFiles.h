// The cross-promotion material the server hands out over plain HTTP GET, from one folder:
//   /promo-config/<package id>.cnf   a promotion list ({"Videos": [...]}), its relative video addresses made absolute
//   /promo-videos/<file>.mp4          a promoted game's clip
// Only a plain file name is looked up (letters, digits, '.', '_', '-'; no leading '.'), and only a regular file
// that really lies in its sub-folder is read, so no request reaches outside the folder. Anything else under the
// two prefixes answers 404; other paths are left to the server's other routes.
#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/LogLimiter.h"
#include "engine/net/WebSocketServer.h"

namespace server {

namespace fs = std::filesystem;

class PromoFiles {
public:
    static constexpr size_t kMostListBytes = 1u << 20;
    /// Clips kept in memory at once, bytes: the answers of one clip share its one copy.
    static constexpr size_t kCacheBytes = 64u << 20;

    /// `folder` holds "promo-config/" and "promo-videos/"; clips larger than `maxVideoBytes` are not served.
    PromoFiles(const std::string& folder, size_t maxVideoBytes);

    /// The route: true for a target under one of the two prefixes (`reply` set), false for any other.
    /// `publicUrl` (ending in '/') is where this server's clips are fetched from; it prefixes relative addresses.
    bool Answer(const std::string& target, engine::net::HttpAnswer& reply, const std::string& publicUrl);

    /// A name that can only name a file inside its folder.
    static bool SafeName(const std::string& name);
    /// The folder, resolved; empty when it does not exist.
    const fs::path& Folder() const { return root_; }

private:
    /// The file's bytes when `name` names a regular file of at most `limit` bytes inside `sub`; null otherwise (a
    /// log line for a file too large or unreadable). Read again when the file changed.
    std::shared_ptr<const std::string> Read(const std::string& sub, const std::string& name, size_t limit);

    struct Cached {
        fs::file_time_type modified;
        uintmax_t size = 0;
        std::shared_ptr<const std::string> bytes;
    };
    std::mutex cacheMutex_;
    std::map<fs::path, Cached> cache_;
    size_t cachedBytes_ = 0;

    fs::path root_;
    size_t maxVideoBytes_;
    engine::net::LogLimiter complaints_;
};

}  // namespace server
