/*
 * Answers requests for promotion lists and clips. Answer tells the two apart by path prefix,
 * checks the name and gets the bytes from Read, which resolves the file and keeps recent contents
 * in memory. A clip goes out as the shared bytes, while a list is parsed and its addresses
 * completed for each request. cacheMutex_ guards cache_ and cachedBytes_; root_ and maxVideoBytes_
 * are set in the constructor and only read afterwards.
 */
#include "server/PromoFiles.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace server {

namespace {
constexpr const char* kListPrefix = "/promo-config/";
constexpr const char* kVideoPrefix = "/promo-videos/";

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the subtraction would wrap for a text shorter than `end`,
    // and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

engine::net::HttpAnswer Answered(int status, std::string body, const char* type = "application/json") {
    engine::net::HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = type;
    return answer;
}
engine::net::HttpAnswer NotFound() { return Answered(404, R"({"code":404,"message":"Not found"})"); }
}  // namespace

PromoFiles::PromoFiles(const std::string& folder, size_t maxVideoBytes) : maxVideoBytes_(maxVideoBytes) {
    std::error_code ec;
    // Resolved once, links included, because Read compares resolved paths against it. An empty
    // root_ makes Read return null, hence the 404 answers.
    if (!folder.empty()) root_ = fs::canonical(folder, ec);
    if (folder.empty() || ec || !fs::is_directory(root_, ec)) {
        root_.clear();
        spdlog::warn("server: promotion folder \"{}\" not found; promotion requests answer 404", folder);
    }
}

bool PromoFiles::SafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    // unsigned char matters: isalnum is undefined for the negative values a plain char can hold.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::shared_ptr<const std::string> PromoFiles::Read(const std::string& sub, const std::string& name, size_t limit) {
    std::string note;
    if (root_.empty()) return nullptr;
    std::error_code ec;
    const fs::path folder = root_ / sub;
    // A link inside the folder must not lead out of it: the file's real place is checked.
    const fs::path file = fs::canonical(folder / name, ec);
    // With root_ /srv/promo, a.cnf must resolve to a file directly in /srv/promo/promo-config. A
    // link to a file elsewhere has another parent and is refused, while a link to a neighbour in
    // the same folder passes.
    if (ec || file.parent_path() != folder || !fs::is_regular_file(file, ec)) return nullptr;
    const auto size = fs::file_size(file, ec);
    const auto modified = fs::last_write_time(file, ec);
    // The second call may reset ec, but a failed file_size returns the largest uintmax_t, which is
    // over the limit anyway.
    if (ec || size > limit) {
        if (complaints_.Allow(note))
            spdlog::warn("server: promotion file {} is larger than {} bytes; not served{}", file.string(), limit, note);
        return nullptr;
    }
    {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(file);
        if (it != cache_.end() && it->second.size == size && it->second.modified == modified) return it->second.bytes;
    }
    // Read without the lock, so a slow disk does not hold up cached answers. Two threads may load
    // the same file at once; the later one replaces the entry.
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<std::string>(size_t(size), '\0');
    if (!in.read(bytes->data(), std::streamsize(size))) {
        if (complaints_.Allow(note)) spdlog::warn("server: promotion file {} could not be read{}", file.string(), note);
        return nullptr;
    }
    std::lock_guard lock(cacheMutex_);
    auto& slot = cache_[file];
    // The old copy's size comes off before the new one is counted, so a changed file is not
    // counted twice.
    if (slot.bytes) cachedBytes_ -= slot.bytes->size();
    slot = {};
    // Nothing else is evicted to make room: with 60 MiB held, a 5 MiB clip would pass the 64 MiB
    // limit, so it is served from this read and loaded again next time.
    if (cachedBytes_ + bytes->size() <= kCacheBytes) {
        slot = {modified, size, bytes};
        cachedBytes_ += bytes->size();
    } else {
        cache_.erase(file);
    }
    return bytes;
}

bool PromoFiles::Answer(const std::string& target, engine::net::HttpAnswer& reply, const std::string& publicUrl) {
    const std::string path = target.substr(0, target.find('?'));
    const bool list = path.rfind(kListPrefix, 0) == 0, video = path.rfind(kVideoPrefix, 0) == 0;
    if (!list && !video) return false;
    const std::string name = path.substr(std::string(list ? kListPrefix : kVideoPrefix).size());
    // Set before the checks, so the early returns below already carry a 404.
    reply = NotFound();
    std::string note;
    if (!SafeName(name) || !EndsWith(name, list ? ".cnf" : ".mp4")) {
        if (complaints_.Allow(note)) spdlog::warn("server: promotion request for \"{}\" refused{}", path.substr(0, 200), note);
        return true;
    }
    auto bytes = Read(list ? "promo-config" : "promo-videos", name, list ? kMostListBytes : maxVideoBytes_);
    if (!bytes) {
        spdlog::debug("server: no promotion file {}", path);
        return true;
    }
    if (video) {
        reply = Answered(200, "", "video/mp4");
        reply.sharedBody = std::move(bytes);
        return true;
    }
    // The shipped lists name their clips relative to this server; the game needs whole addresses.
    auto json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (!json.is_object() || !json.contains("Videos") || !json["Videos"].is_array()) {
        if (complaints_.Allow(note)) spdlog::error("server: promotion list {} is not {{\"Videos\": [...]}}{}", name, note);
        reply = Answered(500, R"({"code":500,"message":"Broken promotion list"})");
        return true;
    }
    for (auto& game : json["Videos"]) {
        if (!game.is_object()) continue;
        for (const char* member : {"VideoFixedUrl", "VideoFloatUrl"}) {
            auto it = game.find(member);
            if (it == game.end() || !it->is_string()) continue;
            const std::string address = it->get<std::string>();
            // Joined as it stands: "promo-videos/a.mp4" follows the '/' that ends publicUrl. An
            // address with "://" is already whole and stays, as does an empty one. Only the parsed
            // copy changes, not the cached bytes.
            if (!address.empty() && address.find("://") == std::string::npos) *it = publicUrl + address;
        }
    }
    reply = Answered(200, json.dump());
    return true;
}

}  // namespace server
