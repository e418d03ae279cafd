// Critical tables and the limb tables of the damage model.
#include "game/fighters/hits/CriticalManager.h"

#include <algorithm>

namespace game {

// Sorts limbs into critical types and answers what percent of the attack a hit deals. A BodyID
// goes through criticalType, and the type it gives goes to Critical together with a level taken
// from the struck limb's hit count. The two word functions map a BodyID straight to hit-log text
// and have no part in the damage. No function here keeps state, so they can be called in any
// order.
const char* Name(CriticalType t) {
    switch (t) {
        case CriticalType::None:
            return "None";
        case CriticalType::Head:
            return "Head";
        case CriticalType::Body:
            return "Body";
        case CriticalType::HL:
            return "HL";
    }
    return "None";
}

// There is no default case, so a compiler that warns about unhandled enum values can point out a
// BodyID added later.
CriticalType CriticalManager::criticalType(BodyID ID) {
    switch (ID) {
        case BodyID::Head:
            return CriticalType::Head;
        case BodyID::BodyT:
        case BodyID::BodyB:
            return CriticalType::Body;
        case BodyID::ArmR:
        case BodyID::ArmL:
        case BodyID::HandR:
        case BodyID::HandL:
        case BodyID::LegTR:
        case BodyID::LegTL:
        case BodyID::LegR:
        case BodyID::LegL:
        case BodyID::FootR:
        case BodyID::FootL:
            return CriticalType::HL;
        case BodyID::None:
            break;
    }
    return CriticalType::None;
}

// A third hit on the torso arrives as level 2 and gives 75; with attack 100, defence 10 and no
// bonuses the hit then deals 75 - 10 = 65.
float CriticalManager::Critical(CriticalType type, int level) {
    // Callers pass a hit count minus one; never index outside the three columns.
    const size_t i = size_t(std::clamp(level, 0, 2));
    switch (type) {
        case CriticalType::Head:
            return CM1[i];
        case CriticalType::Body:
            return CM2[i];
        case CriticalType::HL:
            return CM3[i];
        case CriticalType::None:
            break;
    }
    return 0;
}

std::string CriticalManager::Defence_NamePartBody(BodyID bodyID) {
    switch (bodyID) {
        case BodyID::Head:
            return "HEAD";
        case BodyID::BodyT:
        case BodyID::BodyB:
            return "BODY";
        case BodyID::ArmR:
        case BodyID::ArmL:
            return "ARM";
        case BodyID::HandR:
        case BodyID::HandL:
            return "HAND";
        case BodyID::LegTR:
        case BodyID::LegTL:
        case BodyID::LegR:
        case BodyID::LegL:
            return "LEG";
        default:
            return "SUPER";
    }
}

// The groups differ from those of the defence words: here the arms, the torso, LegTR, LegTL and
// the feet all share the default word.
std::string CriticalManager::ATTACK_NamePartBody(BodyID bodyID) {
    switch (bodyID) {
        case BodyID::Head:
            return "GORE";
        case BodyID::HandR:
        case BodyID::HandL:
            return "PUNCH";
        case BodyID::LegR:
        case BodyID::LegL:
            return "KICK";
        default:
            return "BOUNCE";
    }
}

}  // namespace game
