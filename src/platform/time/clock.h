#pragma once
// Game and real time of the running game, in whole ticks.
#include "platform/time/seconds.h"

namespace cc {

class Clock {
  public:
    /// Advances one frame of `realTicks`. Game time moves by realTicks x time scale; the fraction a
    /// scale leaves over is carried to the next frame, so no time is lost to rounding.
    void Advance(Ticks realTicks);

    Ticks realNow() const { return real_; }
    Ticks gameNow() const { return game_; }
    Ticks Now(TimeKind k) const { return k == TimeKind::Game ? game_ : real_; }
    Ticks realDelta() const { return realDelta_; }
    Ticks gameDelta() const { return gameDelta_; }
    /// Seconds of the last frame, scaled and not.
    float deltaTime() const { return static_cast<float>(Seconds::FromTicks(gameDelta_).value); }
    float unscaledDeltaTime() const { return static_cast<float>(Seconds::FromTicks(realDelta_).value); }
    float time() const { return static_cast<float>(Seconds::FromTicks(game_).value); }
    float realtimeSinceStartup() const { return static_cast<float>(Seconds::FromTicks(real_).value); }

    float timeScale() const { return scale_; }
    /// Negative or non-finite scales are refused and read as 0 (paused).
    void SetTimeScale(float s);
    std::uint64_t frameCount() const { return frames_; }

  private:
    Ticks real_ = 0, game_ = 0, realDelta_ = 0, gameDelta_ = 0;
    double carry_ = 0;
    float scale_ = 1.0f;
    std::uint64_t frames_ = 0;
};

}  // namespace cc
