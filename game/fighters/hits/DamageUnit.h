// The damage formulas: a limb or weapon hit, a weapon's attack from its holder's, trap damage.
#pragma once

namespace game {

class DamageUnit {
public:
    /// Raw damage: CRITICAL / 100 x (ATK + bonus) - (DEF + bonus), CRITICAL a percent; may be negative. The bonus
    /// percents are the running fight's (FightSeams::ratioBonus_ATK / _DEF; 0 outside a fight).
    static float DMG(float ATK, float CRITICAL, float DEF);
    /// The health a hit takes: DMG clamped below at 0 and truncated toward zero (never negative).
    static int HitDamage(float ATK, float CRITICAL, float DEF);
    /// A held weapon's attack: the holder's attack raised by `bonus` percent.
    static float WP_ATKBonus(float ATK_Char, float bonus);
    /// Trap damage: `rate` percent of the maximum health.
    static float OBDMG(float maxHP, float rate);
};

}  // namespace game
