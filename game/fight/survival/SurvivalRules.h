// The survival run's money: the coins of a kill, the time text, and what the result screen pays.
#pragma once
#include <string>

namespace game {

struct SurvivalRules {
    /// Coins of one kill: trunc(player level x n x n / 3) in single precision, n the current turn's enemy count.
    static int CoinsForKill(int playerLevel, int enemiesInTurn);
    /// Seconds as two-digit hours, minutes and seconds joined by ":" (days and the fraction dropped).
    static std::string ConvertTime(float seconds);

    /// What the result screen pays and saves.
    struct Result {
        /// The run's coins plus the coins of the skipped turns, before the VIP bonus.
        int coins = 0;
        /// coins x (VIP factor - 1), cut toward zero.
        int bonus = 0;
        /// The new skip price when the run reached the old best turn, else unchanged (-1).
        int gemSkip = -1;
        /// The new coins of skipped turns.
        int coinLateTurn = 0;
    };
    /// `runCoins` earned in the run, `coinLateTurn` as saved, `passTurn` the run reached the old best turn, at
    /// VIP factor `vipRate`. The skip price is (coins + coinLateTurn) / 200, at least 1: the earlier coins count
    /// twice, as the game has always priced it.
    static Result Pay(int runCoins, int coinLateTurn, bool passTurn, float vipRate);
};

}  // namespace game
