// Damage formulas of limb, weapon and trap hits.
#include "game/fighters/hits/DamageUnit.h"

#include <climits>
#include <cmath>

#include "game/fighters/seams/FightSeams.h"

namespace game {

namespace {
// Multiplying before dividing keeps whole results whole (35 % of 100 is 35, not 34.99...), which matters
// because the damage is truncated.
double Raw(float ATK, float CRITICAL, float DEF) {
    const auto* seams = FightSeams::Current();
    const double bonusATK = seams ? seams->ratioBonus_ATK : 0, bonusDEF = seams ? seams->ratioBonus_DEF : 0;
    const double atk = double(ATK) + bonusATK * ATK / 100;
    const double def = double(DEF) + bonusDEF * DEF / 100;
    return double(CRITICAL) * atk / 100 - def;
}
}  // namespace

float DamageUnit::DMG(float ATK, float CRITICAL, float DEF) { return float(Raw(ATK, CRITICAL, DEF)); }

int DamageUnit::HitDamage(float ATK, float CRITICAL, float DEF) {
    const double raw = Raw(ATK, CRITICAL, DEF);
    // NaN and negative deal nothing; an absurd attack is capped rather than overflowing the int.
    if (!(raw > 0)) return 0;
    if (raw >= double(INT_MAX)) return INT_MAX;
    return int(std::trunc(raw));
}

float DamageUnit::WP_ATKBonus(float ATK_Char, float bonus) { return ATK_Char + ATK_Char * bonus / 100; }

float DamageUnit::OBDMG(float maxHP, float rate) { return rate / 100 * maxHP; }

}  // namespace game
