// One promoted game of the cross-promotion module (CrossGameItem), the list file's reader and writer (JsonHelper),
// the two promo kinds, and the checks that outside text passes before it names a file or reaches the device.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game::PelmarSDK::CrossPromotion {

/// The kinds of promo; the names are the cache sub-folders.
enum class PromoType { Fixed = 0, Float = 1 };
const char* Name(PromoType type);

struct CrossGameItem {
    std::string Name;
    std::string PackageName;
    std::string VideoFixedUrl;
    std::string VideoFloatUrl;
    std::string Version;
    int MaxNumberToShow = 0;
    int Capping = 0;
    std::string VideoFixedCache;
    std::string VideoFloatCache;

    const std::string& Url(PromoType type) const { return type == PromoType::Fixed ? VideoFixedUrl : VideoFloatUrl; }
    std::string& Cache(PromoType type) { return type == PromoType::Fixed ? VideoFixedCache : VideoFloatCache; }
    const std::string& Cache(PromoType type) const { return type == PromoType::Fixed ? VideoFixedCache : VideoFloatCache; }
    /// Same game: same name and same package id (two games of one name are two games).
    bool SameGame(const CrossGameItem& o) const { return Name == o.Name && PackageName == o.PackageName; }
};

struct JsonHelper {
    /// The "Videos" array of a list file; nothing when the text is not such a list. Members are taken by name; a
    /// missing member (or one of another kind, logged) reads as empty text or 0.
    static std::optional<std::vector<CrossGameItem>> FromJson(const std::string& json);
    static std::string ToJson(const std::vector<CrossGameItem>& items, bool prettyPrint = false);
};

/// A store package id: two or more dot-separated parts, each a letter followed by letters, digits or '_'; at most
/// 150 characters.
bool IsPackageId(const std::string& text);
/// A game name that may be the base of a file name: 1..64 bytes, no "..", no '/' or '\\', no control character,
/// not starting with '.'.
bool IsSafeFileName(const std::string& name);

}  // namespace game::PelmarSDK::CrossPromotion
