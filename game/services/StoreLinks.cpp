// The store and community pages.
#include "game/services/StoreLinks.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/store/Settings.h"

namespace game {

namespace {
// Builds the store link from the package-id setting and hands the store and community pages to the
// device. The id is checked before it is joined into the link, and a rejected id gives an empty
// page, which OpenStorePage reports as false without calling the device.
bool IsPackageId(const std::string& id) {
    if (id.empty() || id.size() > 200) return false;
    // `start` is true while the next character must open a part. "com.game_1" passes with two
    // parts, "com..x" fails at the second dot, "com." ends with `start` still true, and "game" has
    // too few parts.
    bool start = true;
    int parts = 1;
    for (char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (start) return false;
            start = true;
            ++parts;
            continue;
        }
        if (start ? !letter : !(letter || digit || c == '_')) return false;
        start = false;
    }
    return !start && parts >= 2;
}
}  // namespace

std::string StoreLinks::StorePage() {
    const std::string id = engine::Settings::GetString(kPackageSetting, "");
    if (!IsPackageId(id)) {
        spdlog::warn("settings.json: {} \"{}\" is not a package id; the store page is not opened", kPackageSetting,
                     engine::Excerpt(id));
        return {};
    }
    return "market://details?id=" + id;
}

bool StoreLinks::OpenStorePage() {
    const std::string page = StorePage();
    return !page.empty() && engine::Device::OpenURL(page);
}

bool StoreLinks::OpenCommunityPage() {
    const std::string url = engine::Settings::GetString(kCommunitySetting, "");
    if (url.empty()) {
        spdlog::warn("settings: no community page address ({})", kCommunitySetting);
        return false;
    }
    return engine::Device::OpenURL(url);
}

}  // namespace game
