// The remote configuration's flags.
#include "game/services/MrkRemote.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"

namespace game {

namespace {
// Turns the remote settings into process-wide flags. Awake puts the values used before an answer
// in place and subscribes to completed fetches, and OnFetchCompleted then overwrites them. The
// handler depends on Awake having run on the same component, which sets active_ and the running
// version that CompareVersions is given.
std::optional<std::vector<int64_t>> Numbers(const std::string& version) {
    std::vector<int64_t> out;
    std::string part;
    // Runs one step past the end so that the last part is closed by the same code as a dot:
    // "1.9.1" gives 1, 9, 1. An empty text or a trailing dot leaves an empty part and so no
    // result.
    for (size_t i = 0; i <= version.size(); ++i) {
        if (i < version.size() && version[i] != '.') {
            part.push_back(version[i]);
            continue;
        }
        // Digits only: no sign, no spaces; a number too large to hold is not a number.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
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
        // Parts compare as numbers, not as text: "1.10" is above "1.9" because 10 > 9, and "2"
        // equals "2.0".
        int64_t p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

void MrkRemote::Awake() {
    // The latch is shared by the whole process. Later copies return before active_ is set, so
    // OnFetchCompleted does nothing on them.
    if (BadLogic::GameStared) return;
    BadLogic::GameStared = true;
    active_ = true;
    defaultVersion = GameData::AppVersion();
    UpdateVersion = false;
    InfoUpdate.clear();
    ShowRate = DefaultShowRate;
    ShowZombie = DefaultShowZombie;
    TimeResetADS = defaultTimeResetADS;
    auto* remote = engine::RemoteSettings::Instance();
    if (!remote) return;
    engine::Ref<MrkRemote> self(this);
    remote->AddFetchCompletedListener([self] {
        if (auto* m = self.get()) m->OnFetchCompleted();
    });
}

void MrkRemote::OnFetchCompleted() {
    auto* remote = engine::RemoteSettings::Instance();
    if (!active_ || !remote) return;
    ShowZombie = remote->GetBool("ShowZombie", true);
    // 99 doubles as the fallback, so a missing key and an explicit 99 both turn the popup off; any
    // other number, 0 included, turns it on.
    ShowRate = remote->GetInt("ShowRate", 99) != 99;
    spdlog::info("Show Rate {}", ShowRate ? "True" : "False");
    TimeResetADS = remote->GetInt("TimeResetADS_AD", defaultTimeResetADS);
    // Falling back to the running version makes a missing key compare as equal, which means no
    // update.
    const std::string remoteVersion = remote->GetString("UpdateVersion", defaultVersion);
    auto order = CompareVersions(remoteVersion, defaultVersion);
    if (!order) {
        spdlog::warn("remote settings: UpdateVersion \"{}\" is not a version; the update flag stays {}",
                     engine::Excerpt(remoteVersion), UpdateVersion);
        return;
    }
    UpdateVersion = *order > 0;
    if (UpdateVersion) InfoUpdate = remote->GetString("UpdateInfo", "New");
}

}  // namespace game
