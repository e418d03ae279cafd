// The rules the hero screens share: the player-level gates and prices of stat upgrades, the whole-hero upgrade,
// whether a hero may fight or be bought now, the hero list's order, the star row and the card's shade fade.
// Pure functions over plain values, so that every screen and the tests read the same rule.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/shell/core/GameTypes.h"

namespace game::HeroRules {

/// Highest stat level.
constexpr int kMaxStatLevel = 15;
/// Heroes on the select screen, the upgrade screen's carousel and the hero list (C1..C10).
constexpr int kScreenHeroes = 10;
/// Every hero (C1..C15): the avatar grid and the card carousel.
constexpr int kAllHeroes = 15;

/// The hero name "C" + number; empty outside 1..15.
std::string HeroName(int number);
/// The hero number of a name "C1".."C15"; 0 for anything else ("None", "C99", "").
int HeroNumber(const std::string& name);

/// Coins may raise a stat from `level` when trunc(player / 2) >= level.
bool CoinLevelReached(int playerLevel, int statLevel);
/// Gems may raise a stat from `level` when player >= level.
bool GemLevelReached(int playerLevel, int statLevel);
/// The report text when coins are refused: "Not enough level! \nNeed to level \b" + 2L + " or You can use gem to upgrade".
std::string CoinLevelText(int statLevel);
/// The report text when gems are refused: "Not enough level! \nNeed to level \b" + L.
std::string GemLevelText(int statLevel);
/// Gem price after the VIP discount `ratePercent`: gem - trunc(rate / 100 * gem) in single precision, at least 1.
int GemPriceAfterDiscount(int gem, float ratePercent);
/// The gain text of an upgrade: the difference rounded to 2 places (halves to even), shortest float form.
std::string GainText(float before, float after);
/// Label of a stat on screens: "ATK", "DEF", "HP", "SPD"; empty for None.
std::string StatLabel(UPGRADE_TYPE type);

/// What the whole-hero upgrade shows for level L of `levels` levels.
struct WholeUpgradeView {
    bool available = false;
    std::string title;
};
WholeUpgradeView WholeUpgrade(int level, int levels);
/// The stat level after a whole-hero upgrade to `newWholeLevel`: never lower than what was paid for already.
int StatLevelAfterWholeUpgrade(int statLevel, int newWholeLevel);

/// The hero on display may go into a campaign fight: owned, or on a day-long trial still running.
bool MayFight(bool owned, bool trialRunning);
/// The card's buy check: false when owned; coins or gems cover the price for Gold or Gem; false otherwise.
bool AvailableUnlock(bool owned, TYPE_UNLOCK type, int price, int coins, int gems);

/// Hero numbers 1..owned.size(), owned ones first, each group ascending (`owned[k]` is hero k + 1).
std::vector<int> OwnedFirst(const std::vector<bool>& owned);

/// The star row of a rating: full stars, and whether a half star follows them.
struct StarRow {
    int full = 0;
    bool half = false;
};
StarRow Stars(float rating);
/// One frame of the card's shade fade: 10 lower, never below 0.
int FadeStep(int alpha);

}  // namespace game::HeroRules
