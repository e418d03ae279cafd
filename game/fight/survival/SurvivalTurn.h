// The survival turns: the designer asset "Survival/SurvivalTurn" (only its first turn is read: turn 0 of every run),
// the rule that grows each later turn from the one before, the bag of enemy heroes, and the stats of a turn's k-th
// enemy.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "game/heroes/CharacterStat.h"

namespace game {

/// One stat of a turn: the base, and the bonus added once per enemy of the turn.
struct _Param {
    float _base = 0;
    float _bonus = 0;
};

struct Turn {
    int ID = 0;
    int numberEnemy = 0;
    /// Seconds of game time after which the next turn begins.
    float durationNextTurn = 0;
    /// Seconds of game time before the turn's second enemy (twice that before the third, and so on).
    float durationNextEnemy = 0;
    _Param ATK, DEF, HP, SPEED;
};

/// The hero ids of the current turn's enemies, in entry order.
struct TurnEnemy {
    std::vector<std::string> listEnemies;
};

struct SurvivalTurn {
    static constexpr const char* kPath = "Survival/SurvivalTurn";
    /// Most enemies a turn grows to.
    static constexpr int kMaxEnemies = 9;

    std::vector<Turn> listTurn;

    static _Param _param(float base, float bonus) { return {base, bonus}; }
    /// Each text trimmed of blanks and read as a decimal number (0 when it is not one).
    static _Param _param(const std::string& base, const std::string& bonus);
    /// The growth of a base: trunc((base + bonus * (n - 2) + base) * 0.5) in single precision, never below 0.
    static float _Value(float base, float bonus, int countEnemy);
    /// Enemies of turn t (t >= 1): t / 3 + 1, and 9 from 10 on.
    static int NumberEnemy(int t);
    /// Turn t grown one step from the turn before it.
    static Turn Grow(const Turn& prev, int t);
    /// Turn t built from turn 0 by growing one step for each turn 1..t.
    static Turn Build(const Turn& first, int t);
    /// The stats of the k-th (1-based) enemy of a turn: base + k * bonus of each.
    static CharacterStat StatOf(const Turn& turn, int k);

    /// The shared asset; null with one log line when missing.
    static std::shared_ptr<const SurvivalTurn> Load();
    /// Turn 0 of the asset, or a small playable turn (logged) when the asset has none.
    static Turn First(const SurvivalTurn* asset);
};

void ReadJson(const engine::JsonReader& j, SurvivalTurn& s);

/// The bag of enemy heroes "C1".."C15": every fifteen draws use each hero once.
class EnemyBag {
public:
    EnemyBag() { Fill(); }
    void Fill();
    /// Takes one id out (refilling when it was the last, or when the bag was empty).
    std::string Draw();
    const std::vector<std::string>& Left() const { return listIDRamdom; }

private:
    std::vector<std::string> listIDRamdom;
};

}  // namespace game
