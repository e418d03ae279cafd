// The remote configuration's flags, as far as this build has them: the announced version of the game, read from
// the settings ("remote.UpdateVersion"; empty: nothing announced) until the remote settings service exists.
#pragma once
#include <optional>
#include <string>

namespace game {

struct MrkRemote {
    /// The remote configuration announces a version newer than the running one.
    static bool UpdateVersion();
    /// The announced version text (empty: none).
    static std::string AnnouncedVersion();
    /// Compares dotted versions number by number ("2.0" is newer than "1.9.1"; missing numbers count as 0):
    /// below 0 when a is older, 0 when equal, above 0 when newer. Nothing when either is not such a version.
    static std::optional<int> CompareVersions(const std::string& a, const std::string& b);
};

}  // namespace game
