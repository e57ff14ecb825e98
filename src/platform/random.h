#pragma once
// The one seeded random generator of a run, with its own arithmetic so a seed replays the same picks
// on every platform (the standard distributions differ between libraries).
#include <cstdint>

namespace cc {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    /// Integer in [a, b): the upper bound is excluded. Returns a when b <= a.
    int Range(int a, int b);
    /// Float in [a, b], both bounds included.
    float Range(float a, float b);
    std::uint64_t Next();

  private:
    std::uint64_t s_[4];
};

}  // namespace cc
