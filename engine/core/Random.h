// The one seedable source of randomness; every random choice of the game goes through it.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    /// Reseeds the shared generator (the --seed flag, or a test).
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float Value();
    /// Raw 64 random bits.
    static uint64_t Next();
};

}  // namespace engine
