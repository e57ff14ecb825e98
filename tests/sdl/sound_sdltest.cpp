// Sound through the real mixer, written by SDL's "disk" audio driver to a file instead of a sound card:
// the clip is audible, and a listener volume of 0 silences what is playing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/sdl/desktop.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

/// Root mean square of 16-bit stereo samples between two points in seconds of the recording.
double Rms(const std::vector<std::int16_t>& s, double from, double to) {
    std::size_t a = static_cast<std::size_t>(from * 44100 * 2), b = static_cast<std::size_t>(to * 44100 * 2);
    b = std::min(b, s.size());
    if (a >= b) return 0;
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a)) / 32768.0;
}

TEST(DesktopSound, ClipsAreAudibleAndListenerVolumeZeroSilencesThem) {
    fs::path out = fs::temp_directory_path() / ("cc_sound_" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // no waiting between buffers: the file fills as fast as it can

    std::string error;
    ASSERT_TRUE(LoadAssets(std::string(CC_SOURCE_DIR) + "/assets", error)) << error;
    RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    Runtime rt(config);
    ApplySoundLengths(rt.audio());
    EXPECT_NEAR(rt.audio().ClipLength("water"), 1.5, 0.01);
    Object& tap = rt.world().Create("Tap");
    SoundSource src;
    src.clip = "water";
    src.loop = true;
    tap.sound = src;

    std::vector<std::int16_t> samples;
    {
        DesktopFrontEnd fe;
        DesktopOptions opt;
        opt.window = false;
        ASSERT_TRUE(fe.Open(opt)) << fe.lastError();
        rt.audio().Play(tap);
        fe.PlayAudio(rt.audio());
        // The disk driver runs as fast as it can; wait until it has mixed a good stretch of the loop.
        auto waitFor = [&](std::uintmax_t bytes) {
            for (int i = 0; i < 400; ++i) {
                std::error_code ec;
                if (fs::exists(out, ec) && fs::file_size(out, ec) >= bytes) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        waitFor(176400 * 2);
        rt.audio().listenerVolume = 0;
        fe.PlayAudio(rt.audio());
        std::uintmax_t muted = fs::file_size(out);
        waitFor(muted + 176400 * 2);
        std::ifstream in(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples.resize(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        double mutedAt = static_cast<double>(muted) / 176400.0;
        EXPECT_GT(Rms(samples, 0.1, mutedAt - 0.1), 0.02) << "the water should be heard";
        // A buffer or two mixed before the change may still be loud; after that, nothing.
        EXPECT_LT(Rms(samples, mutedAt + 0.2, mutedAt + 1.5), 1e-4) << "listener volume 0 must silence it";
    }
    std::error_code ec;
    fs::remove(out, ec);
}

}  // namespace
}  // namespace cc
