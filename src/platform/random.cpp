/*
 * Spreads a 64-bit seed over four state words that Next steps with wrapping integer arithmetic;
 * both Range overloads draw from it, so call order decides the results.
 */
#include "platform/random.h"

namespace cc {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must stay within 1 to 63, since shifting by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances seed by reference, so even seed 0 avoids the all-zero state, which Next
    // could never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Random::Next() {
    std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % span);
    // With span 10 the top six 64-bit values are redrawn.
    std::uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::Range(float a, float b) {
    // 24 bits give every float step of [0, 1] including both ends.
    float t = static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * t;
}

}  // namespace cc
