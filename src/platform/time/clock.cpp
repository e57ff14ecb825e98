/*
 * Turns each frame's real ticks into whole game ticks at the current scale.
 */
#include "platform/time/clock.h"

#include <cmath>

namespace cc {

void Clock::Advance(Ticks realTicks) {
    realDelta_ = realTicks;
    real_ += realTicks;
    double scaled = static_cast<double>(realTicks) * static_cast<double>(scale_) + carry_;
    double whole = std::floor(scaled);
    // At scale 0.5, 3 ticks give 1 and carry 0.5; the next 3 give 2.
    carry_ = scaled - whole;
    gameDelta_ = static_cast<Ticks>(whole);
    game_ += gameDelta_;
    ++frames_;
}

void Clock::SetTimeScale(float s) {
    // NaN, infinite or negative scales freeze game time; the carry survives.
    scale_ = (std::isfinite(s) && s > 0.0f) ? s : 0.0f;
}

}  // namespace cc
