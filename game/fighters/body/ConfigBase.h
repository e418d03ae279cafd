// The named tuning constants of a fight: knock-back forces, turning and move speeds, attack pauses.
#pragma once

namespace game {

struct ConfigBase {
    /// Root knock-back of a real hit, newtons per unit of the push direction (applied for one physics step).
    static constexpr float forceOnHit = 6500;
    /// Root knock-back of a clash of two attack limbs (newtons per unit of direction).
    static constexpr float forceClash = 5200;
    /// Push on the struck or striking limb, newtons per unit of direction.
    static constexpr float forcePartHit = 1500;
    /// Turning speed of the root, degrees per second of game time.
    static constexpr float speedRotation = 1188;
    /// Move-speed factor (world units per second per unit of speed stat).
    static constexpr float speedMove = 19;
    /// Rate of the root's turn back upright (interpolation factor per second).
    static constexpr float speedRo_Stand = 20;
    /// Limb auto-attack push, newtons.
    static constexpr float forceAttack = 2000;
    /// Limb auto-attack pause, seconds of game time.
    static constexpr float delayAttack = 1;
    /// Clash lock of two attack limbs, seconds of game time.
    static constexpr float delayCollisionATK_ATK = 0.25f;
    /// Last-hit countdown, seconds.
    static constexpr float durationWaitLastHit = 3;
    /// Push on each limb when a body bursts, newtons.
    static constexpr float powerBreakBodyBySkill = 8000;
    /// Delay before a tap-to-continue hint shows, seconds.
    static constexpr float durationShowTapToContinue = 0.86f;
};

}  // namespace game
