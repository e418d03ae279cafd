// The damage formulas: a limb or weapon hit, a weapon's attack from its holder's, trap damage.
#pragma once

namespace game {

class DamageUnit {
public:
    /// Process-wide bonus percents on attack and defence (0; nothing in the game changes them).
    static inline float ratioBonus_ATK = 0;
    static inline float ratioBonus_DEF = 0;

    /// Raw damage: CRITICAL / 100 x (ATK + bonus) - (DEF + bonus), CRITICAL a percent; may be negative.
    static float DMG(float ATK, float CRITICAL, float DEF);
    /// The health a hit takes: DMG clamped below at 0 and truncated toward zero (never negative).
    static int HitDamage(float ATK, float CRITICAL, float DEF);
    /// A held weapon's attack: the holder's attack raised by `bonus` percent.
    static float WP_ATKBonus(float ATK_Char, float bonus);
    /// Trap damage: `rate` percent of the maximum health.
    static float OBDMG(float maxHP, float rate);
};

}  // namespace game
