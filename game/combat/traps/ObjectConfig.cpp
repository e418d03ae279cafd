// Reading the trap table.
#include "game/combat/traps/ObjectConfig.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {

// Turns the trap table's JSON into rows and looks them up by kind. from_json walks kinds and modes
// and passes each value through Number, which supplies a fallback for a missing or non-numeric
// entry. Normal later reads the first mode of a row. Only a wrong type is logged here; a missing
// key is silent.
float Number(const nlohmann::json& j, const char* key, float fallback, size_t kind, size_t mode) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        spdlog::warn("{}: kind {} mode {}: \"{}\" is not a number; {} is used", ObjectConfig::kPath, kind + 1, mode + 1, key,
                     fallback);
        return fallback;
    }
    return it->get<float>();
}

}  // namespace

void from_json(const nlohmann::json& j, ObjectConfig& c) {
    c.list.clear();
    // find is used on an object only; any other JSON value takes the end iterator and is turned
    // away below.
    auto list = j.is_object() ? j.find("list") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        spdlog::error("{}: no \"list\" of trap kinds; traps do no damage", ObjectConfig::kPath);
        return;
    }
    for (size_t k = 0; k < list->size(); ++k) {
        ObjectStat stat;
        const auto& row = (*list)[k];
        auto infos = row.is_object() ? row.find("listInfo") : row.end();
        if (!row.is_object() || infos == row.end() || !infos->is_array()) {
            spdlog::warn("{}: kind {} has no \"listInfo\"; it does no damage", ObjectConfig::kPath, k + 1);
        } else {
            if (infos->size() != stat.listInfo.size())
                spdlog::warn("{}: kind {} has {} modes, not 4", ObjectConfig::kPath, k + 1, infos->size());
            // Reads the modes both sides have: with 6 entries the last 2 are ignored, with 2 the
            // remaining modes keep their defaults.
            for (size_t m = 0; m < std::min(infos->size(), stat.listInfo.size()); ++m) {
                const auto& e = (*infos)[m];
                if (!e.is_object()) {
                    spdlog::warn("{}: kind {} mode {} is not an object", ObjectConfig::kPath, k + 1, m + 1);
                    continue;
                }
                ObjectInfo& info = stat.listInfo[m];
                info.damageRate = std::max(0.f, Number(e, "damageRate", 0, k, m));
                info.countdown = Number(e, "countdown", info.countdown, k, m);
                info.fspeed = Number(e, "fspeed", info.fspeed, k, m);
                info.durationLife = Number(e, "durationLife", info.durationLife, k, m);
            }
        }
        // A faulty row is still added with its zero rates, because the position in the list is the
        // kind; skipping it would shift later kinds.
        c.list.push_back(stat);
    }
    if (c.list.size() != size_t(kTrapKinds))
        spdlog::warn("{}: {} trap kinds, the game has {}", ObjectConfig::kPath, c.list.size(), kTrapKinds);
}

std::optional<ObjectInfo> ObjectConfig::Normal(ObjectID id) const {
    int k = int(id);
    // Kind 12 reads index 11; None (0) is refused before the subtraction could wrap.
    if (k < 1 || size_t(k) > list.size()) {
        spdlog::warn("{}: no row for trap kind {}; it does no damage", kPath, k);
        return std::nullopt;
    }
    return list[size_t(k - 1)].listInfo[0];
}

}  // namespace game
