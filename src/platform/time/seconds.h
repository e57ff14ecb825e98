#pragma once
// Time as whole ticks of 1/60000 s, so every duration the game uses (1/60 s frames, 0.02 s fixed steps,
// 0.022 s, 0.001 s) is an exact count and waits never slip a frame through float rounding.
#include <cmath>
#include <compare>
#include <cstdint>

namespace cc {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 60000;
inline constexpr Ticks kFrameTicks = 1000;      ///< one 1/60 s frame of the headless clock
inline constexpr Ticks kFixedStepTicks = 1200;  ///< the 0.02 s physics step

/// A duration in seconds. A distinct type so that a bare integer of unknown unit never passes for time.
struct Seconds {
    double value = 0;
    constexpr Seconds() = default;
    constexpr explicit Seconds(double v) : value(v) {}
    /// Nearest whole tick: 0.022f (0.0219999995) becomes exactly 1320 ticks.
    Ticks ToTicks() const {
        return static_cast<Ticks>(std::llround(value * static_cast<double>(kTicksPerSecond)));
    }
    static constexpr Seconds FromTicks(Ticks t) { return Seconds(static_cast<double>(t) / kTicksPerSecond); }
    friend constexpr bool operator==(Seconds, Seconds) = default;
    friend constexpr auto operator<=>(Seconds, Seconds) = default;
};

/// Which clock a wait or a tween follows: game time is scaled by the time scale, real time is not.
enum class TimeKind { Game, Real };

}  // namespace cc
