// Reading reward lists.
#include "game/economy/RollData.h"

#include "engine/core/Format.h"

namespace game {

// Turns JSON reward entries into RollConfig values and drops the unusable ones. ReadJson walks the
// list, ReadRollConfig checks one entry, and ReadTypeReward resolves its type.
std::optional<TypeReward> ReadTypeReward(const engine::JsonReader& j) {
    const auto* v = j.Find("typeReward");
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        auto n = v->get<int64_t>();
        // The range is tested before the cast, so a number outside None-to-Custom style bounds,
        // such as -1, never becomes a TypeReward.
        if (n >= 0 && n <= int(TypeReward::Custom)) return TypeReward(n);
        return std::nullopt;
    }
    if (v->is_string())
        for (int i = 0; i <= int(TypeReward::Custom); ++i)
            if (v->get<std::string>() == Name(TypeReward(i))) return TypeReward(i);
    return std::nullopt;
}

bool ReadRollConfig(const engine::JsonReader& j, RollConfig& out) {
    auto type = ReadTypeReward(j);
    if (!type) {
        j.Warn("typeReward", "is no reward type: the reward is left out");
        return false;
    }
    if (*type == TypeReward::Stamina) {
        j.Warn("typeReward", "is Stamina, which has no balance to grant: the reward is left out");
        return false;
    }
    std::string data;
    // The number 500 and the text "500" both end up as the text "500".
    if (const auto* d = j.Find("_data"); d && d->is_number_integer())
        data = std::to_string(d->get<int64_t>());
    else
        data = j.String("_data");
    // Custom and None keep their text unchecked, since it need not be an amount.
    if (*type != TypeReward::Custom && *type != TypeReward::None) {
        auto amount = engine::Parse::Int(data);
        if (!amount || *amount < 0 || *amount > INT32_MAX) {
            j.Warn("_data", "\"" + data + "\" is not a whole amount: the reward is left out");
            return false;
        }
        data = std::to_string(*amount);
    }
    // Written only after the checks have passed, so a refused entry leaves `out` untouched.
    out.typeReward = *type;
    out._data = data;
    return true;
}

void ReadJson(const engine::JsonReader& j, RollData& data) {
    // Cleared first, so reading into a used RollData replaces its list.
    data.rollsConfig.clear();
    for (auto& item : j.Items("rollsConfig")) {
        RollConfig roll;
        if (ReadRollConfig(item, roll)) data.rollsConfig.push_back(roll);
    }
}

}  // namespace game
