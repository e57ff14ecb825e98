#pragma once
// How long the window's frames take: a fixed histogram, so counting costs no allocation, summarised at
// exit as the median, the 99th percentile and the frames over a 60 fps frame.
#include <array>
#include <cstdint>
#include <iosfwd>

namespace app {

class FrameStats {
  public:
    /// One frame's work in milliseconds (events, the step, sound, drawing, presenting; not the wait).
    void Add(double ms);
    std::uint64_t frames() const { return frames_; }
    /// The frame time below which a share `q` (0..1) of the frames fall, to the histogram's 0.1 ms.
    double Quantile(double q) const;
    std::uint64_t over(double ms) const;
    /// "frames 600: median 2.1 ms, 99th percentile 4.8 ms, 0 over 16.7 ms"
    void Print(std::ostream& out) const;

  private:
    static constexpr int kBins = 2000;  ///< 0.1 ms each; the last holds everything from 200 ms up
    std::array<std::uint32_t, kBins> bins_{};
    std::uint64_t frames_ = 0;
};

/// Whether the frame summary was asked for: the --frame-stats flag or CRADLECARE_FRAME_STATS=1.
bool FrameStatsWanted(bool flag);

}  // namespace app
