// The kinds of traps.
#pragma once
#include <optional>

namespace game {

enum class ObjectID {
    None = 0,
    Luoicua = 1,      // saw blade
    Chuygai = 2,      // spiked mace
    Chong = 3,        // stakes
    Vungdoc = 4,      // poison pool
    VungAxit = 5,     // acid pool
    Lua = 6,          // fire
    Honma = 7,        // ghost
    Muiten = 8,       // arrows
    Ngonthuong = 9,   // spear
    Thachnhu = 10,    // stalactite
    Axitroi = 11,     // acid rain
    Tinhcaulua = 12,  // fireball
};

inline constexpr int kTrapKinds = 12;

/// The trap kind of a number read from data: 1..12, else nullopt.
inline std::optional<ObjectID> TrapKindOf(int value) {
    if (value < 1 || value > kTrapKinds) return std::nullopt;
    return ObjectID(value);
}

}  // namespace game
