// Survival money and time texts.
#include "game/fight/survival/SurvivalRules.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Math.h"

namespace game {

// Pure arithmetic for a run's coins, time text and payout, holding no state; floats are capped
// before each cast to an integer so that huge values cannot overflow it.
int SurvivalRules::CoinsForKill(int playerLevel, int enemiesInTurn) {
    float v = float(playerLevel) * float(enemiesInTurn) * float(enemiesInTurn) / 3.f;
    return v > 0 ? int(std::trunc(std::fmin(v, 1e9f))) : 0;
}

std::string SurvivalRules::ConvertTime(float seconds) {
    // Written as a negated test so that NaN, like zero and negatives, gives the zero time.
    if (!(seconds > 0)) return engine::Format::HMS(0);
    int64_t whole = int64_t(std::fmin(seconds, 1e12f));
    return engine::Format::HMS(whole % 86400);
}

SurvivalRules::Result SurvivalRules::Pay(int runCoins, int coinLateTurn, bool passTurn, float vipRate) {
    Result r;
    r.coins = engine::mathf::SaturatingAdd(std::max(0, runCoins), std::max(0, coinLateTurn));
    if (passTurn) {
        // With 300 run coins and 500 saved, coins are 800 and the price is trunc(1300 / 200) = 6.
        float price = std::trunc((float(r.coins) + float(std::max(0, coinLateTurn))) / 200.f);
        r.gemSkip = price < 1 ? 1 : int(std::fmin(price, 1e9f));
    }
    r.coinLateTurn = r.coins;
    float extra = std::trunc(float(r.coins) * (vipRate - 1.f));
    r.bonus = extra > 0 ? int(std::fmin(extra, 1e9f)) : 0;
    return r;
}

}  // namespace game
