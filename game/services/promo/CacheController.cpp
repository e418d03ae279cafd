// The cross-promotion cache: files under the temporary cache folder, and the merge of a received list with it.
#include "game/services/promo/CacheController.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/store/Settings.h"

namespace fs = std::filesystem;

namespace game::PelmarSDK::CrossPromotion {

// Keeps the promotion list and its videos in the temporary cache folder and works out which games
// still need a download. Reading and writing take paths relative to CachePath, while the
// existence, inside-the-cache and delete calls take the full paths stored in the entries. Methods
// that change the list load it through GetCachePromoInfos, edit it in memory and write it back
// whole. An empty string from a path or name method means there is none.
std::string CacheController::CachePath() {
    std::string root = engine::Device::TemporaryCacheFolder();
    return root.empty() ? "" : root + "/" + CacheDirectoryName + "/";
}

std::string CacheController::ApplicationIdentifier() {
    std::string id = engine::Settings::GetString("links.packageId", "");
    if (!IsPackageId(id)) {
        spdlog::warn("settings: links.packageId \"{}\" is not a package id", id);
        return "";
    }
    return id;
}

std::string CacheController::CacheFileName() {
    std::string id = ApplicationIdentifier();
    // Without a valid package id there is no list file: ReadJson gives nothing for the empty name
    // and WriteCachePromoInfos skips the write.
    return id.empty() ? "" : id + ".cnf";
}

std::string CacheController::VideoFileName(PromoType type, const CrossGameItem& item) {
    // Both values become part of a path, so they are checked before joining. Name "Foo" with
    // package "com.foo.bar" gives a file "Foo-com.foo.bar.mp4" in the folder of its type.
    if (!IsSafeFileName(item.Name) || !IsPackageId(item.PackageName)) return "";
    return std::string(Name(type)) + "/" + item.Name + "-" + item.PackageName + ".mp4";
}

bool CacheController::CreateDirectoriesIfNoExist(const std::string& path, bool fromFilePath) {
    try {
        // For a file path the last component is cut off, so "promo/a.mp4" creates only "promo".
        fs::path folder = fromFilePath ? fs::path(path).parent_path() : fs::path(path);
        if (folder.empty()) {
            spdlog::warn("Wrong Directory Name");
            return false;
        }
        if (!fs::exists(folder)) fs::create_directories(folder);
        return true;
    } catch (const std::exception& e) {
        spdlog::warn("{}", e.what());
        return false;
    }
}

bool CacheController::WriteFile(const std::string& filePath, const std::vector<uint8_t>& bytes) {
    const std::string root = CachePath();
    if (root.empty()) {
        spdlog::warn("promotion cache: no cache folder to write {}", filePath);
        return false;
    }
    const std::string full = root + filePath;
    spdlog::info("Write File Path:{}", full);
    // An output stream does not create missing folders, so the parent must exist before the file
    // is opened.
    if (!CreateDirectoriesIfNoExist(full, true)) return false;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One test covers both a failed open and a failed write, since either leaves the stream in a
    // failed state.
    if (!out) {
        spdlog::warn("promotion cache: cannot write {}", full);
        return false;
    }
    return true;
}

bool CacheController::WriteJson(const std::string& filePath, const std::string& json) {
    return WriteFile(filePath, std::vector<uint8_t>(json.begin(), json.end()));
}

std::optional<std::string> CacheController::ReadJson(const std::string& filePath) {
    const std::string root = CachePath();
    if (root.empty() || filePath.empty()) return std::nullopt;
    if (!CreateDirectoriesIfNoExist(root + filePath, true)) return std::nullopt;
    std::ifstream in(root + filePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::vector<CrossGameItem> CacheController::GetCachePromoInfos() {
    auto text = ReadJson(CacheFileName());
    // A missing file is the normal state before the first write and reads as empty without a
    // warning, unlike a file that cannot be parsed.
    if (!text) return {};
    auto items = JsonHelper::FromJson(*text);
    if (!items) {
        spdlog::warn("promotion cache: {} is not a promotion list; read as empty", CachePath() + CacheFileName());
        return {};
    }
    std::vector<CrossGameItem> kept;
    for (auto& item : *items) {
        if (!IsSafeFileName(item.Name) || !IsPackageId(item.PackageName)) {
            spdlog::warn("promotion cache: entry \"{}\" ({}) left out: not a safe name or package id", item.Name,
                         item.PackageName);
            continue;
        }
        // A path outside the cache costs the entry only that path. CompareToGetNewPromo then sees
        // the video as missing and asks for it again if the item has a URL for it.
        for (PromoType t : {PromoType::Fixed, PromoType::Float})
            if (!item.Cache(t).empty() && !IsInsideCache(item.Cache(t))) {
                spdlog::warn("promotion cache: path {} of \"{}\" lies outside the cache folder; ignored", item.Cache(t),
                             item.Name);
                item.Cache(t).clear();
            }
        kept.push_back(std::move(item));
    }
    return kept;
}

void CacheController::WriteCachePromoInfos(const std::vector<CrossGameItem>& items) {
    const std::string name = CacheFileName();
    if (!name.empty()) WriteJson(name, JsonHelper::ToJson(items, true));
}

std::vector<CrossGameItem> CacheController::CompareToGetNewPromo(const std::vector<CrossGameItem>& config) {
    std::vector<CrossGameItem> cached = GetCachePromoInfos();
    std::vector<CrossGameItem> batch;
    // With nothing cached there is nothing to compare: each game that is not installed goes into
    // the batch, with its cache paths cleared because no file is on record.
    if (cached.empty()) {
        for (CrossGameItem item : config) {
            if (engine::Device::IsAppInstalled(item.PackageName)) continue;
            item.VideoFixedCache.clear();
            item.VideoFloatCache.clear();
            batch.push_back(std::move(item));
        }
        return batch;
    }
    bool changed = false;
    for (CrossGameItem item : config) {
        // Stays true for a game with no cached entry, which is how new games reach the batch.
        bool needsDownload = true;
        for (auto& entry : cached) {
            if (!entry.SameGame(item)) continue;
            if (entry.Version == item.Version) {
                needsDownload = false;
                for (PromoType t : {PromoType::Fixed, PromoType::Float}) {
                    bool present = IsFileExisted(entry.Cache(t));
                    if (present) item.Cache(t) = entry.Cache(t);
                    // One missing video is enough: with both URLs set and only the fixed file
                    // present, the item goes into the batch, already carrying the fixed path.
                    if (!item.Url(t).empty() && !present) needsDownload = true;
                }
                break;
            }
            // When cached version 3 meets version 4, the entry takes over the new numbers and
            // loses its files. If the download is then cut short, the next call finds equal
            // versions but empty paths, and so asks for the videos again.
            entry.Version = item.Version;
            entry.Capping = item.Capping;
            entry.MaxNumberToShow = item.MaxNumberToShow;
            for (PromoType t : {PromoType::Fixed, PromoType::Float}) {
                // The file is deleted before the path is cleared, because the path is the only
                // record of where it lies.
                if (!entry.Cache(t).empty()) DeleteFile(entry.Cache(t));
                entry.Cache(t).clear();
            }
            changed = true;
        }
        // An installed game is not downloaded, though its cached entry may already have been
        // updated above.
        if (needsDownload && !engine::Device::IsAppInstalled(item.PackageName)) batch.push_back(std::move(item));
    }
    // Only changes to existing entries are saved; games new to the cache are returned in the batch
    // and not added to the list here.
    if (changed) WriteCachePromoInfos(cached);
    return batch;
}

bool CacheController::IsFileExisted(const std::string& filePath) {
    if (filePath.empty()) return false;
    try {
        return fs::is_regular_file(filePath);
    } catch (const std::exception& e) {
        spdlog::warn("Check file existed failed {}", e.what());
        return false;
    }
}

bool CacheController::IsInsideCache(const std::string& filePath) {
    const std::string root = CachePath();
    if (root.empty() || filePath.empty()) return false;
    try {
        // Resolves links and ".." before comparing, and also works for a file that does not exist
        // yet.
        fs::path folder = fs::weakly_canonical(fs::path(root));
        fs::path file = fs::weakly_canonical(fs::path(filePath));
        auto f = file.begin();
        // Compares whole components, not characters: "cache/promo2/a" is not inside "cache/promo",
        // although the text starts the same.
        for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
            if (part->empty()) continue;  // the trailing separator
            if (f == file.end() || *f != *part) return false;
        }
        return f != file.end();
    } catch (const std::exception&) {
        // A path that cannot be resolved counts as outside, so DeleteFile leaves it alone.
        return false;
    }
}

void CacheController::DeleteFile(const std::string& filePath) {
    // The paths come from a list read from disk, so a wrong entry must not be able to remove a
    // file elsewhere.
    if (!IsInsideCache(filePath)) {
        spdlog::warn("Deleting file failed {} lies outside the cache folder", filePath);
        return;
    }
    try {
        // Removing a file that is already gone raises no error, so it passes silently.
        fs::remove(filePath);
    } catch (const std::exception& e) {
        spdlog::warn("Deleting file failed {}", e.what());
    }
}

void CacheController::UpdateNumberShow(const CrossGameItem& promoInfo) {
    // The count is lowered in the saved list only; the item passed in keeps its old number.
    auto cached = GetCachePromoInfos();
    for (auto& entry : cached)
        if (entry.PackageName == promoInfo.PackageName) entry.MaxNumberToShow -= 1;
    // Saves the list as GetCachePromoInfos filtered it, so entries rejected there vanish from the
    // file as well.
    WriteCachePromoInfos(cached);
}

void CacheController::RemoveGameDownloaded() {
    auto cached = GetCachePromoInfos();
    if (cached.empty()) return;
    std::vector<CrossGameItem> kept;
    for (auto& entry : cached) {
        if (!engine::Device::IsAppInstalled(entry.PackageName)) {
            kept.push_back(std::move(entry));
            continue;
        }
        // The videos of an installed game go before its entry is dropped, since afterwards nothing
        // in the list would point to them.
        for (PromoType t : {PromoType::Fixed, PromoType::Float})
            if (!entry.Cache(t).empty()) DeleteFile(entry.Cache(t));
    }
    WriteCachePromoInfos(kept);
}

}  // namespace game::PelmarSDK::CrossPromotion
