// The trap table (data asset "Object/ObjectConfig"): per trap kind, one entry per difficulty mode, of which the
// fight reads only the Normal entry's damage rate.
#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "game/combat/traps/ObjectID.h"

namespace game {

struct ObjectInfo {
    /// Percent of the victim's maximum health per hit.
    float damageRate = 0;
    float countdown = 0;
    float fspeed = 0;
    float durationLife = 2;
};

struct ObjectStat {
    /// One per mode from Normal (index mode - 1).
    std::array<ObjectInfo, 4> listInfo{};
};

struct ObjectConfig {
    static constexpr const char* kPath = "Object/ObjectConfig";
    /// One per trap kind from 1 (kind k at index k - 1).
    std::vector<ObjectStat> list;

    /// The Normal entry of trap kind `id`; nullopt (logged) for a kind outside the table.
    std::optional<ObjectInfo> Normal(ObjectID id) const;
};

/// Reads {"list": [{"listInfo": [{"damageRate": n, "countdown": n, "fspeed": n, "durationLife": n} x 4]} ...]}.
/// A bad entry is logged with its place and keeps the built-in values; a rate below 0 counts as 0.
void from_json(const nlohmann::json& j, ObjectConfig& c);

}  // namespace game
