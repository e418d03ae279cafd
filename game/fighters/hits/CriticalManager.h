// Critical percents by body part and hit count, the body part of each limb, and the hit-log words.
#pragma once
#include <array>
#include <string>

#include "game/shell/core/GameTypes.h"

namespace game {

/// Which critical table a limb uses: the head, the torso, or any other limb (HL).
enum class CriticalType { None = 0, Head = 1, Body = 2, HL = 3 };
const char* Name(CriticalType t);

class CriticalManager {
public:
    /// Percent of the attack by the struck limb's hit count (1st, 2nd, 3rd and later hits).
    static constexpr std::array<float, 3> CM1{100, 110, 120};  // Head
    static constexpr std::array<float, 3> CM2{55, 65, 75};     // Body
    static constexpr std::array<float, 3> CM3{35, 45, 55};     // HL

    /// The critical type of a limb: Head, the two torso parts Body, the other limbs HL, the root None.
    static CriticalType criticalType(BodyID ID);
    /// Percent of the attack for entry `level` (0: first hit) of the type's table; 0 for None.
    /// A level outside 0..2 is clamped to the table.
    static float Critical(CriticalType type, int level);
    /// The struck limb's word of a hit log ("HEAD", "BODY", "ARM", "HAND", "LEG", else "SUPER").
    static std::string Defence_NamePartBody(BodyID bodyID);
    /// The attacking limb's word of a hit log ("GORE", "PUNCH", "KICK", else "BOUNCE").
    static std::string ATTACK_NamePartBody(BodyID bodyID);
};

}  // namespace game
