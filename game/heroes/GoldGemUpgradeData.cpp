// Upgrade prices: the text import, the JSON asset and the look-up by star rating and level.
#include "game/heroes/GoldGemUpgradeData.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Reads upgrade price tables and looks prices up in them. Tables arrive by two routes,
// tab-separated texts through Import and the JSON asset through Load and ReadJson, and both fill
// the same vectors. Price goes purely by position: class k sits at k - 1 and level L at row L.
// That is why both readers stop at the first bad row instead of skipping it, since later rows
// would otherwise slide down to a wrong level. A table may therefore be short, and Price checks
// the bounds before it indexes.
GoldGemUpgradeContainer GoldGemUpgradeContainer::Import(const std::string& text, const std::string& where) {
    GoldGemUpgradeContainer c;
    std::string_view rest = text;
    for (int line = 0; line < GoldGemUpgradeData::kRows && !rest.empty(); ++line) {
        size_t lf = rest.find('\n');
        std::string_view row = rest.substr(0, lf);
        // A last line without a line feed leaves nothing behind, which ends the loop.
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        std::optional<int64_t> fields[3];
        size_t start = 0;
        for (int f = 0; f < 3 && start != std::string_view::npos; ++f) {
            // The third field runs to the end of the row. A missing tab ends the loop early and
            // leaves the later fields empty, so the row is refused below.
            size_t tab = f < 2 ? row.find('\t', start) : std::string_view::npos;
            fields[f] = engine::Parse::Int(row.substr(start, tab == std::string_view::npos ? tab : tab - start));
            start = tab == std::string_view::npos ? tab : tab + 1;
        }
        bool ok = true;
        // The range is checked on the 64-bit value because the row is narrowed to int afterwards;
        // testing f first keeps an empty field from being read.
        for (auto& f : fields) ok = ok && f && *f >= INT32_MIN && *f <= INT32_MAX;
        if (!ok) {
            spdlog::warn("{}: line {} is not a price row (\"{}\"); rows from there on are ignored", where, line + 1,
                         engine::Excerpt(row));
            break;
        }
        c.listGoldGem.push_back({int(*fields[0]), int(*fields[1]), int(*fields[2])});
    }
    if (int(c.listGoldGem.size()) < GoldGemUpgradeData::kRows)
        spdlog::warn("{}: {} price rows of {}; the upgrades above them have no price", where, c.listGoldGem.size(),
                     GoldGemUpgradeData::kRows);
    return c;
}

GoldGemUpgradeData GoldGemUpgradeData::Import(const std::string& folder) {
    GoldGemUpgradeData d;
    for (int k = 1; k <= kClasses; ++k) {
        std::string path = folder + "/Gold_Gem_Upgrade_" + std::to_string(k);
        auto text = engine::Resources::LoadText(path);
        d.container.push_back(GoldGemUpgradeContainer::Import(text ? *text : std::string(), path));
    }
    return d;
}

std::optional<GoldGemUpgrade> GoldGemUpgradeData::Price(float star, int level) const {
    // Clamping comes before the cast because converting a float that int cannot hold is undefined.
    // A rating of 3.5 gives class 3; NaN and infinity give 0 and so end up in class 1.
    int k = std::isfinite(star) ? int(std::clamp(star, -1.0f, 99.0f)) : 0;
    if (k < 1 || k > kClasses) {
        int nearest = std::clamp(k, 1, kClasses);
        engine::Log::WarnOnce("GoldGemUpgrade:star:" + std::to_string(k),
                              "upgrade prices: star rating " + engine::Format::General(star) +
                                  " has no price class; using class " + std::to_string(nearest));
        k = nearest;
    }
    if (level >= kRows) return std::nullopt;  // the highest level: nothing left to buy
    // The class is tested before the level, since the level test already indexes the container.
    if (k > int(container.size()) || level < 0 || level >= int(container[size_t(k - 1)].listGoldGem.size())) {
        engine::Log::WarnOnce("GoldGemUpgrade:row:" + std::to_string(k) + ":" + std::to_string(level),
                              "upgrade prices: no row for level " + std::to_string(level) + " in class " + std::to_string(k));
        return std::nullopt;
    }
    return container[size_t(k - 1)].listGoldGem[size_t(level)];
}

std::shared_ptr<const GoldGemUpgradeData> GoldGemUpgradeData::Load() {
    return engine::Resources::Load<GoldGemUpgradeData>(kPath);
}

void ReadJson(const engine::JsonReader& j, GoldGemUpgradeData& d) {
    d.container.clear();
    // A price below 0 would pay the player for an upgrade: prices are kept at 0 or more.
    for (auto& klass : j.Items("container", GoldGemUpgradeData::kClasses + 1)) {
        GoldGemUpgradeContainer c;
        for (auto& row : klass.Items("listGoldGem", GoldGemUpgradeData::kRows + 1)) {
            if (!row.Has("gold") || !row.Has("gem")) {
                row.Warn("gold", "is a price row without gold or gem; rows from there on are ignored");
                break;
            }
            c.listGoldGem.push_back(
                {row.Int("level", 0, 0, 1000), row.Int("gold", 0, 0, INT_MAX), row.Int("gem", 0, 0, INT_MAX)});
        }
        d.container.push_back(std::move(c));
    }
    // The test is for equality, so a surplus row fails it just as a missing one does. The only
    // consequence is the log line; the rows read stay in place.
    bool complete = int(d.container.size()) == GoldGemUpgradeData::kClasses;
    for (auto& c : d.container) complete = complete && int(c.listGoldGem.size()) == GoldGemUpgradeData::kRows;
    if (!complete)
        spdlog::warn("{}: expected {} price classes of {} rows; upgrades without a row have no price", GoldGemUpgradeData::kPath,
                     GoldGemUpgradeData::kClasses, GoldGemUpgradeData::kRows);
}

}  // namespace game
