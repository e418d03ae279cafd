// The hero screens' shared rules.
#include "game/heroes/HeroRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace game::HeroRules {

// Small calculations for the hero screens that keep no state: each result depends on the arguments
// alone, so call order does not matter. Names and numbers convert both ways, with an empty name or
// 0 standing for no hero.
std::string HeroName(int number) { return number >= 1 && number <= kAllHeroes ? "C" + std::to_string(number) : ""; }

int HeroNumber(const std::string& name) {
    auto id = CharacterIDFromName(name);
    return id ? int(*id) : 0;
}

// The division drops the remainder: player levels 14 and 15 both give 7, so a stat at level 7
// needs player level 14, the number CoinLevelText shows.
bool CoinLevelReached(int playerLevel, int statLevel) { return playerLevel / 2 >= statLevel; }
bool GemLevelReached(int playerLevel, int statLevel) { return playerLevel >= statLevel; }

std::string CoinLevelText(int statLevel) {
    std::string text = "Not enough level! \nNeed to level ";
    text += char(8);
    text += std::to_string(2 * statLevel);
    text += " or You can use gem to upgrade";
    return text;
}

std::string GemLevelText(int statLevel) {
    std::string text = "Not enough level! \nNeed to level ";
    text += char(8);
    text += std::to_string(statLevel);
    return text;
}

// The discount is cut to whole gems, so fractions go against the player: 25 gems at 10 percent
// take off 2, not 2.5, and cost 23.
int GemPriceAfterDiscount(int gem, float ratePercent) {
    const float off = ratePercent / 100.f * float(gem);
    const int price = gem - int(std::trunc(off));
    return std::max(price, 1);
}

// A gain of 0.125 scales to 12.5, rounds to 12 and reads 0.12, while 0.375 scales to 37.5 and
// reads 0.38.
std::string GainText(float before, float after) {
    double gain = double(after) - double(before);
    double scaled = gain * 100.0;
    double rounded = std::nearbyint(scaled);  // the default rounding mode sends halves to even
    return engine::Format::General(float(rounded / 100.0));
}

std::string StatLabel(UPGRADE_TYPE type) {
    switch (type) {
        case UPGRADE_TYPE::ATK: return "ATK";
        case UPGRADE_TYPE::DEF: return "DEF";
        case UPGRADE_TYPE::HP: return "HP";
        case UPGRADE_TYPE::SPEED: return "SPD";
        default: return "";
    }
}

// Levels count from 0 but are shown from 1: with 5 levels, level 3 reads "Upgrade Lv.4" and level
// 4, the last, reads "Level 5".
WholeUpgradeView WholeUpgrade(int level, int levels) {
    WholeUpgradeView v;
    v.available = level < levels - 1;
    v.title = (v.available ? "Upgrade Lv." : "Level ") + std::to_string(level + 1);
    return v;
}

int StatLevelAfterWholeUpgrade(int statLevel, int newWholeLevel) {
    return std::clamp(std::max(statLevel, newWholeLevel), 0, kMaxStatLevel);
}

bool MayFight(bool owned, bool trialRunning) { return owned || trialRunning; }

bool AvailableUnlock(bool owned, TYPE_UNLOCK type, int price, int coins, int gems) {
    if (owned) return false;
    if (type == TYPE_UNLOCK::Gem) return gems >= price;
    if (type == TYPE_UNLOCK::Gold) return coins >= price;
    return false;
}

// One pass per group keeps each ascending: {false, true, true} gives 2, 3, 1.
std::vector<int> OwnedFirst(const std::vector<bool>& owned) {
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < owned.size(); ++k)
            if (owned[k] == (pass == 0)) order.push_back(int(k) + 1);
    return order;
}

// Any fraction earns the half star, so 3.1 and 3.5 both give three and a half.
StarRow Stars(float rating) {
    StarRow row;
    if (!std::isfinite(rating) || rating <= 0) return row;
    rating = std::min(rating, 5.f);
    row.full = int(std::floor(rating));
    row.half = rating > float(row.full);
    return row;
}

int FadeStep(int alpha) { return std::max(alpha - 10, 0); }

}  // namespace game::HeroRules
