// Remote configuration flags.
#include "game/services/MrkRemote.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/shell/saved/GameData.h"

namespace game {

namespace {
std::optional<std::vector<int64_t>> Numbers(const std::string& version) {
    std::vector<int64_t> out;
    std::string part;
    for (size_t i = 0; i <= version.size(); ++i) {
        if (i < version.size() && version[i] != '.') {
            part.push_back(version[i]);
            continue;
        }
        auto n = engine::Parse::Int(part);
        if (!n || *n < 0) return std::nullopt;
        out.push_back(*n);
        part.clear();
    }
    return out;
}
}  // namespace

std::optional<int> MrkRemote::CompareVersions(const std::string& a, const std::string& b) {
    auto x = Numbers(a), y = Numbers(b);
    if (!x || !y) return std::nullopt;
    for (size_t i = 0; i < std::max(x->size(), y->size()); ++i) {
        int64_t p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

std::string MrkRemote::AnnouncedVersion() { return engine::Settings::GetString("remote.UpdateVersion", ""); }

bool MrkRemote::UpdateVersion() {
    std::string announced = AnnouncedVersion();
    if (announced.empty()) return false;
    auto order = CompareVersions(announced, GameData::AppVersion());
    if (!order) {
        spdlog::warn("remote setting UpdateVersion \"{}\" is not a version; no update is offered", announced);
        return false;
    }
    return *order > 0;
}

}  // namespace game
