// Process-wide flags of the player's hero, kept across scene changes.
#pragma once

namespace game {

struct PlayerLogic {
    /// The player's hero is alive and may act (the enemy AI acts only while it is set).
    static inline bool bAvailaible = false;
    /// Weapon hits are off (set when a fight ends).
    static inline bool bEndWeapon = false;
    /// The down/up posture switch runs (survival).
    static inline bool bAutoGravity = false;
    static void Reset() { bAvailaible = bEndWeapon = bAutoGravity = false; }
};

}  // namespace game
