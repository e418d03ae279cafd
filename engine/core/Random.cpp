// xoshiro256** seeded through splitmix64: the same sequence on every platform for a given seed.
#include "engine/core/Random.h"

namespace engine {
namespace {
// One process-wide state feeds every draw, so a result depends on the seed and on the draws made
// before it; Next advances the state and the other draws are built on it.
uint64_t gState[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Seeds with 1 during static initialisation, since an all-zero state would yield nothing but
// zeros.
struct AutoSeed {
    AutoSeed() { Random::InitState(1); }
} gAutoSeed;
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : gState) s = SplitMix(x);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(gState[1] * 5, 7) * 9;
    uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the full int range overflows int; Range(1, 4) has span 3 and
    // gives 1 to 3.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

// The top 53 bits fit a double exactly and are divided by 2^53 - 1, so the largest draw gives 1.
float Random::Value() { return float(double(Next() >> 11) * (1.0 / 9007199254740991.0)); }

}  // namespace engine
