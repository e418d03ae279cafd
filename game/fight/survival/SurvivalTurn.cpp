// Turn growth, the turn asset and the enemy bag.
#include "game/fight/survival/SurvivalTurn.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace game {

// Holds the arithmetic of turns and the supply of enemy ids. ReadJson fills the asset within
// bounds, First takes its opening turn or a built-in one, and Grow derives each later turn from
// its predecessor, with Build repeating that step to reach a distant turn. StatOf then turns a
// turn and an entry number into fighter stats. Apart from EnemyBag, which remembers what is left
// to draw, the functions keep no state between calls.
_Param SurvivalTurn::_param(const std::string& base, const std::string& bonus) {
    return {engine::Parse::FloatOr(base, 0), engine::Parse::FloatOr(bonus, 0)};
}

// Base 100 and bonus 20 give 90 for one enemy, 100 for two and 120 for four, so a base shrinks
// while turns have a single enemy.
float SurvivalTurn::_Value(float base, float bonus, int countEnemy) {
    float v = std::trunc((base + bonus * float(countEnemy - 2) + base) * 0.5f);
    // A large bonus would take a one-enemy turn's base below 0: stats never go negative.
    return v < 0 ? 0.f : v;
}

// Integer division adds an enemy every third turn: turns 1 and 2 have one, turn 3 has two, turn 26
// has nine, and the cap holds from turn 27.
int SurvivalTurn::NumberEnemy(int t) {
    int n = t / 3 + 1;
    return n >= 10 ? kMaxEnemies : n;
}

Turn SurvivalTurn::Grow(const Turn& prev, int t) {
    Turn turn;
    turn.ID = t;
    turn.numberEnemy = NumberEnemy(t);
    turn.durationNextEnemy = prev.durationNextEnemy;
    turn.durationNextTurn = prev.durationNextTurn;
    // Uses the new turn's enemy count with the previous base; the bonus is carried over unchanged.
    turn.ATK = {_Value(prev.ATK._base, prev.ATK._bonus, turn.numberEnemy), prev.ATK._bonus};
    turn.DEF = {0, 0};
    turn.HP = {_Value(prev.HP._base, prev.HP._bonus, turn.numberEnemy), prev.HP._bonus};
    turn.SPEED = {1, 0};
    return turn;
}

Turn SurvivalTurn::Build(const Turn& first, int t) {
    Turn turn = first;
    // Repeated steps are needed because each one truncates, so a single formula could give other
    // numbers.
    for (int i = 1; i <= t; ++i) turn = Grow(turn, i);
    return turn;
}

CharacterStat SurvivalTurn::StatOf(const Turn& turn, int k) {
    CharacterStat s;
    s.ATK.Value = turn.ATK._base + turn.ATK._bonus * float(k);
    s.DEF.Value = turn.DEF._base + turn.DEF._bonus * float(k);
    s.HP.Value = turn.HP._base + turn.HP._bonus * float(k);
    s.SPD.Value = turn.SPEED._base + turn.SPEED._bonus * float(k);
    return s;
}

std::shared_ptr<const SurvivalTurn> SurvivalTurn::Load() { return engine::Resources::Load<SurvivalTurn>(kPath); }

Turn SurvivalTurn::First(const SurvivalTurn* asset) {
    if (asset && !asset->listTurn.empty()) return asset->listTurn.front();
    spdlog::warn("{}: no first turn; survival plays a turn of 2 enemies", kPath);
    Turn t;
    t.numberEnemy = 2;
    t.durationNextTurn = 30;
    t.durationNextEnemy = 3;
    t.ATK = {10, 4};
    t.HP = {100, 20};
    t.SPEED = {1, 0};
    return t;
}

namespace {
_Param ReadParam(const engine::JsonReader& t, const char* name) {
    auto p = t.Object(name);
    return {p.Float("_base", 0, 0, 1e6f), p.Float("_bonus", 0, 0, 1e6f)};
}
}  // namespace

void ReadJson(const engine::JsonReader& j, SurvivalTurn& s) {
    // Reading again replaces the turns instead of adding to them.
    s.listTurn.clear();
    if (!j.Has("listTurn")) j.Warn("listTurn", "is missing: survival plays a stand-in first turn");
    for (auto& t : j.Items("listTurn", 100)) {
        Turn turn;
        turn.ID = t.Int("ID", 0, 0, 1000);
        turn.numberEnemy = t.Int("numberEnemy", 1, 1, SurvivalTurn::kMaxEnemies);
        // At least a second between turns and between entries: a zero would make the clock race.
        turn.durationNextTurn = t.Float("durationNextTurn", 30, 1, 3600);
        turn.durationNextEnemy = t.Float("durationNextEnemy", 3, 1, 600);
        turn.ATK = ReadParam(t, "ATK");
        turn.DEF = ReadParam(t, "DEF");
        turn.HP = ReadParam(t, "HP");
        turn.SPEED = ReadParam(t, "SPEED");
        s.listTurn.push_back(turn);
    }
}

void EnemyBag::Fill() {
    listIDRamdom.clear();
    for (int i = 1; i <= 15; ++i) listIDRamdom.push_back("C" + std::to_string(i));
}

std::string EnemyBag::Draw() {
    if (listIDRamdom.empty()) Fill();
    if (listIDRamdom.size() == 1) {
        // Copied before Fill, which clears the list.
        std::string id = listIDRamdom.front();
        Fill();
        return id;
    }
    int i = engine::Random::Range(0, int(listIDRamdom.size()));
    std::string id = listIDRamdom[size_t(i)];
    listIDRamdom.erase(listIDRamdom.begin() + i);
    return id;
}

}  // namespace game
