// Reading and writing the promotion list format, and the checks on names and package ids.
#include "game/services/promo/CrossGameItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game::PelmarSDK::CrossPromotion {

// Turns the text of a promotion list into CrossGameItem values and back, and judges which names
// and package ids may be used. FromJson reads each entry through TextOf and NumberOf, so a bad
// member costs that member, a bad entry that entry, and a bad outer shape the whole list. It does
// not check names, ids or addresses: DownloadUtils::SafeList applies IsSafeFileName and
// IsPackageId to a received list afterwards.
const char* Name(PromoType type) { return type == PromoType::Fixed ? "Fixed" : "Float"; }

namespace {
constexpr size_t kMostItems = 200;

std::string TextOf(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    spdlog::warn("promotion list: member {} is not text; read as empty", key);
    return "";
}
int NumberOf(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return 0;
    // The range test comes before the narrowing to int: 3000000000 reads as 0 instead of wrapping,
    // and so does 2.5, which is not stored as an integer.
    if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX)
        return int(it->get<int64_t>());
    spdlog::warn("promotion list: member {} is not a whole number; read as 0", key);
    return 0;
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::vector<CrossGameItem>> JsonHelper::FromJson(const std::string& json) {
    // With exceptions turned off, broken text gives a discarded value, which the next line turns
    // into nullopt. An empty "Videos" array is a valid list and returns an empty vector instead.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto videos = doc.find("Videos");
    if (videos == doc.end() || !videos->is_array()) return std::nullopt;
    std::vector<CrossGameItem> items;
    for (const auto& o : *videos) {
        // Counts the entries kept so far, so skipped non-objects do not use up the limit.
        if (items.size() == kMostItems) {
            spdlog::warn("promotion list: more than {} games; the rest are left out", kMostItems);
            break;
        }
        if (!o.is_object()) {
            spdlog::warn("promotion list: an entry that is not an object is left out");
            continue;
        }
        CrossGameItem item;
        item.Name = TextOf(o, "Name");
        item.PackageName = TextOf(o, "PackageName");
        item.VideoFixedUrl = TextOf(o, "VideoFixedUrl");
        item.VideoFloatUrl = TextOf(o, "VideoFloatUrl");
        item.Version = TextOf(o, "Version");
        item.MaxNumberToShow = NumberOf(o, "MaxNumberToShow");
        item.Capping = NumberOf(o, "Capping");
        item.VideoFixedCache = TextOf(o, "VideoFixedCache");
        item.VideoFloatCache = TextOf(o, "VideoFloatCache");
        items.push_back(std::move(item));
    }
    return items;
}

std::string JsonHelper::ToJson(const std::vector<CrossGameItem>& items, bool prettyPrint) {
    // ordered_json writes the members in the order given here; plain json would sort them by key.
    nlohmann::ordered_json videos = nlohmann::ordered_json::array();
    for (const auto& i : items)
        videos.push_back({{"Name", i.Name},
                          {"PackageName", i.PackageName},
                          {"VideoFixedUrl", i.VideoFixedUrl},
                          {"VideoFloatUrl", i.VideoFloatUrl},
                          {"Version", i.Version},
                          {"MaxNumberToShow", i.MaxNumberToShow},
                          {"Capping", i.Capping},
                          {"VideoFixedCache", i.VideoFixedCache},
                          {"VideoFloatCache", i.VideoFloatCache}});
    nlohmann::ordered_json doc = {{"Videos", videos}};
    return prettyPrint ? doc.dump(4) : doc.dump();
}

bool IsPackageId(const std::string& text) {
    if (text.empty() || text.size() > 150) return false;
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('.', start);
        // "com.game" gives "com", then "game", so parts is 2 and it passes. "com." leaves an empty
        // second part and fails; "game" ends with one part and fails.
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || !IsLetter(part[0])) return false;
        for (char c : part)
            if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
        ++parts;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts >= 2;
}

bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.' || name.find("..") != std::string::npos) return false;
    // Read as unsigned, the bytes of UTF-8 letters are 0x80 or more and pass; as signed chars they
    // could be negative and fail the < 0x20 test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

}  // namespace game::PelmarSDK::CrossPromotion
