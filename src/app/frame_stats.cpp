/*
 * Sorts frame times into bins of 0.1 ms and answers its questions by walking the bins, so the cost
 * of a summary does not grow with the number of frames.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace app {

void FrameStats::Add(double ms) {
    // Clamped while still a double, since converting an out-of-range value to int is undefined.
    // 2.34 ms goes to bin 23; NaN and infinity go to the last bin.
    int bin = std::isfinite(ms) ? static_cast<int>(std::clamp(ms * 10, 0.0, static_cast<double>(kBins - 1)))
                                : kBins - 1;
    ++bins_[static_cast<std::size_t>(bin)];
    ++frames_;
}

double FrameStats::Quantile(double q) const {
    if (frames_ == 0) return 0;
    auto want = static_cast<std::uint64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(frames_)));
    // A q of 0 would ask for rank 0, which the first bin meets even when it is empty.
    want = std::max<std::uint64_t>(want, 1);
    std::uint64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins_[static_cast<std::size_t>(i)];
        if (seen >= want) return (i + 1) / 10.0;  // the bin's upper edge: never flatters
    }
    return kBins / 10.0;
}

std::uint64_t FrameStats::over(double ms) const {
    std::uint64_t n = 0;
    for (int i = static_cast<int>(std::ceil(ms * 10)); i < kBins; ++i)
        n += bins_[static_cast<std::size_t>(std::max(i, 0))];
    return n;
}

void FrameStats::Print(std::ostream& out) const {
    out << "frames " << frames_ << ": median " << Quantile(0.5) << " ms, 99th percentile " << Quantile(0.99)
        << " ms, " << over(16.7) << " over 16.7 ms\n";
}

bool FrameStatsWanted(bool flag) {
    const char* env = std::getenv("CRADLECARE_FRAME_STATS");
    return flag || (env && std::strcmp(env, "") != 0 && std::strcmp(env, "0") != 0);
}

}  // namespace app
