// The coin and gem prices of stat upgrades: the data asset "UpgradeData/GoldGemUpgradeData", five price
// classes (by the hero's star rating) of fifteen rows (by the stat's current level).
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"

namespace game {

/// The price of one upgrade step.
struct GoldGemUpgrade {
    /// The level the row is for (kept, never used for look-up).
    int level = 0;
    /// Price in coins.
    int gold = 0;
    /// Price in gems before any VIP discount.
    int gem = 0;
};

/// One price class: row L is the price of raising a stat from level L to L + 1.
struct GoldGemUpgradeContainer {
    std::vector<GoldGemUpgrade> listGoldGem;

    /// Rows from one price text: the first 15 lines, each "level<TAB>gold<TAB>gem" (blanks around fields allowed);
    /// reading stops at the first unreadable line, and a short table keeps the rows it has (both logged).
    static GoldGemUpgradeContainer Import(const std::string& text, const std::string& where);
};

struct GoldGemUpgradeData {
    static constexpr const char* kPath = "UpgradeData/GoldGemUpgradeData";
    static constexpr int kClasses = 5;
    static constexpr int kRows = 15;

    /// Price class k (1..5) at position k - 1.
    std::vector<GoldGemUpgradeContainer> container;

    /// Price of raising a stat of a hero rated `star` from `level` to level + 1: row `level` of class int(star)
    /// (a star outside 1..5 uses the nearest class, logged); nullopt from level 15 on, or when the row is missing.
    std::optional<GoldGemUpgrade> Price(float star, int level) const;

    /// Builds the table from the five texts folder + "/Gold_Gem_Upgrade_1" .. "_5".
    static GoldGemUpgradeData Import(const std::string& folder);
    /// The shared asset; null with one log line when missing or unreadable.
    static std::shared_ptr<const GoldGemUpgradeData> Load();
};

void ReadJson(const engine::JsonReader& j, GoldGemUpgradeData& d);

}  // namespace game
