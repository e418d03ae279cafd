// The remote configuration: the answer of the remote-settings service turned into a few process-wide flags
// (a newer version with its update text, whether the rate-us popup may be offered, the survival mode's zombie
// variants, and one value that nothing acts on). The first component to wake in a process sets them to their
// values before the answer and follows every completed fetch; later copies change nothing.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class MrkRemote : public engine::Behaviour {
public:
    /// The remote version is newer than the running one.
    static inline bool UpdateVersion = false;
    /// Text of the update popup.
    static inline std::string InfoUpdate;
    /// The rate-us popup may be offered.
    static inline bool ShowRate = false;
    /// The survival mode creates the "_Zombie" variants of the enemy templates.
    static inline bool ShowZombie = true;
    /// Read by nothing.
    static inline int TimeResetADS = 120;

    bool DefaultShowZombie = true;
    bool DefaultShowRate = false;
    int defaultTimeResetADS = 120;
    /// The running game's version, taken when the component wakes.
    std::string defaultVersion;

    /// Handles one completed fetch of the remote settings.
    void OnFetchCompleted();

    /// Compares dotted versions number by number ("2.0" is newer than "1.9.1"; missing numbers count as 0):
    /// below 0 when a is older, 0 when equal, above 0 when newer. Nothing when either is not such a version
    /// (a part that is not a decimal number, or one too large for a number).
    static std::optional<int> CompareVersions(const std::string& a, const std::string& b);

    void Awake() override;

private:
    bool active_ = false;
};

}  // namespace game
