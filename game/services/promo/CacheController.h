// The cross-promotion cache folder "<temporary cache>/QuorvelAds/": the cached list "<app id>.cnf" (pretty-printed
// list format), the downloaded videos "Fixed/..." and "Float/...", and the merge of a received list with the cache.
// Every path read back from the cache file is used (played, checked, deleted) only when it lies inside the folder.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/promo/CrossGameItem.h"

namespace game::PelmarSDK::CrossPromotion {

struct CacheController {
    static constexpr const char* CacheDirectoryName = "QuorvelAds";

    /// The cache folder with a trailing '/'; empty without a profile folder.
    static std::string CachePath();
    /// The application identifier (setting "links.packageId"); empty (logged) when it is not a package id.
    static std::string ApplicationIdentifier();
    /// The cached list's file name: the application identifier + ".cnf"; empty without a valid identifier.
    static std::string CacheFileName();
    /// The video's path inside the cache folder: the kind's name + "/" + Name + "-" + PackageName + ".mp4"
    /// (the package id keeps two games of one name apart); empty for a name or id that cannot name a file.
    static std::string VideoFileName(PromoType type, const CrossGameItem& item);

    /// Writes the bytes to CachePath + filePath (folders made as needed), replacing any file; false on failure.
    static bool WriteFile(const std::string& filePath, const std::vector<uint8_t>& bytes);
    static bool WriteJson(const std::string& filePath, const std::string& json);
    /// The text of CachePath + filePath; nothing when it cannot be read.
    static std::optional<std::string> ReadJson(const std::string& filePath);
    /// Creates the folder of `path` (its folder part when fromFilePath); false on failure.
    static bool CreateDirectoriesIfNoExist(const std::string& path, bool fromFilePath);

    /// The cached list; empty when the file is missing or unreadable. Entries whose name or package id fails its
    /// check are left out; a cache path outside the cache folder reads as empty.
    static std::vector<CrossGameItem> GetCachePromoInfos();
    static void WriteCachePromoInfos(const std::vector<CrossGameItem>& items);
    /// The items of `config` that need downloads, in order, without installed games (see the merge rules in the
    /// README); rewrites the cache file when a changed version brought an entry up to date.
    static std::vector<CrossGameItem> CompareToGetNewPromo(const std::vector<CrossGameItem>& config);

    /// Whether a file exists at the full path; false for an empty path and on any failure.
    static bool IsFileExisted(const std::string& filePath);
    /// True when the full path lies inside the cache folder (links resolved).
    static bool IsInsideCache(const std::string& filePath);
    /// Deletes the file at the full path when it lies inside the cache folder.
    static void DeleteFile(const std::string& filePath);
    /// Lowers by 1 the shows left of every cached entry with the item's package id and rewrites the cache file.
    static void UpdateNumberShow(const CrossGameItem& promoInfo);
    /// Drops the installed games from the cache file and deletes their videos.
    static void RemoveGameDownloaded();
};

}  // namespace game::PelmarSDK::CrossPromotion
