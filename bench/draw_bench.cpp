// Drawing: every scene of the build list at 1920 x 1080 off-screen (llvmpipe on a machine without a GPU),
// the bath also at its soap stage with all its foam. For each: the median and 99th-percentile frame time
// (drawn and finished by the driver), heap allocations per frame, and the time of a screenshot.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/support/count_allocations.h"
#include "core/game_manager.h"
#include "platform/driver/driver.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/desktop.h"
#include "platform/services/services.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

/// Plays `script` in a fresh game, so the world stands where a player would see it.
std::unique_ptr<cc::Runtime> Play(const std::string& script) {
    // The game state is reset by a static call, apart from the runtime, so it must be cleared here
    // or one scene's play could carry over into the next.
    game::GameManager::ResetForNewRun();
    cc::RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    auto rt = std::make_unique<cc::Runtime>(config);
    std::string error;
    if (!rt->scenes().LoadBuildList(error)) {
        std::cerr << error << "\n";
        return nullptr;
    }
    // Set before the script runs, because its "load" line is what makes the scene manager consult
    // this check.
    rt->scenes().loadOptions.resourceKnown = [](std::string_view kind, std::string_view name) {
        return cc::ResourceKnown(kind, name);
    };
    cc::ApplySoundLengths(rt->audio());
    cc::DriverHooks hooks;
    hooks.gameField = game::GameManagerField;
    std::ostringstream out, err;
    cc::ScriptDriver driver(*rt, hooks, out, err);
    std::istringstream in(script);
    // Only status 2 gives up; after any other status the world is measured as the script left it.
    // The driver, hooks and streams end with this function, and the caller keeps just the runtime.
    if (driver.Run(in, "draw_bench") == 2) {
        std::cerr << "draw_bench: the script failed: " << err.str() << "\n";
        return nullptr;
    }
    return rt;
}

/// The bath played from its start until every soap spot has its foam.
std::string BathFullOfFoam() {
    std::ifstream f(std::string(CC_SOURCE_DIR) + "/tests/playthroughs/bath_full.txt");
    std::string line, script;
    while (std::getline(f, line)) {
        // rfind with position 0 matches only at the start of a line, so the marker text further
        // along a line does not stop the reading.
        if (line.rfind("# Full foam now", 0) == 0) break;
        // The benchmark needs the state the script reaches, not its checks, so "expect" lines are
        // dropped.
        if (line.rfind("expect", 0) == 0) continue;
        script += line + "\n";
    }
    return script;
}

// Sorts `ms` in place, so the caller loses the frame order. It needs at least one sample, since
// the percentiles index the vector and the allocations are divided by its size.
void Report(benchmark::State& state, std::vector<double>& ms, long allocations, double screenshotMs) {
    std::sort(ms.begin(), ms.end());
    // With 300 samples, q = 0.5 reads index 150 and q = 0.99 reads index 297, leaving two slower
    // frames above it. The min keeps q = 1 on the last sample instead of one past it.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(ms.size());
    state.counters["screenshot_ms"] = screenshotMs;
}

void DrawScene(benchmark::State& state, const std::string& script) {
    auto rt = Play(script);
    std::string error;
    // A first draw doubles as a test that off-screen drawing works. If Play failed, `error` is
    // still empty because Play printed its own message, so a general text is given.
    if (!rt || !cc::DrawOffscreenFrame(rt->world(), kWidth, kHeight, error)) {
        state.SkipWithError(error.empty() ? "the scene did not load" : error.c_str());
        return;
    }
    // Settle: the first frames make the scene's pictures.
    for (int i = 0; i < 30; ++i) {
        rt->Step();
        cc::DrawOffscreenFrame(rt->world(), kWidth, kHeight, error);
    }
    std::vector<double> ms;
    // Room for far more than the 300 registered iterations, so storing samples does not regrow the
    // vector during the run.
    ms.reserve(4096);
    long allocations = 0;
    for (auto _ : state) {
        // The game step stays outside both the clock and the allocation count, so the figures
        // cover drawing alone.
        rt->Step();
        long before = cctest::g_allocations.load();
        auto t0 = std::chrono::steady_clock::now();
        cc::DrawOffscreenFrame(rt->world(), kWidth, kHeight, error);
        auto t1 = std::chrono::steady_clock::now();
        // The counter is global and keeps running, so each frame adds just the difference across
        // its own draw.
        allocations += cctest::g_allocations.load() - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::string path = (std::filesystem::temp_directory_path() / "cc_draw_bench.png").string();
    auto t0 = std::chrono::steady_clock::now();
    // One shot, timed once after the loop: this figure is a single sample, not a median. Each
    // scene overwrites the same temp file.
    bool shot = cc::RenderScenePng(rt->world(), path, error);
    double screenshotMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!shot) state.SkipWithError(error.c_str());
    Report(state, ms, allocations, screenshotMs);
}

}  // namespace

// The benchmarks are named by the build list, known only at run time, so they are registered here
// instead of by the BENCHMARK macro. Assets load first, as every scene draws with them.
int main(int argc, char** argv) {
    std::string error;
    if (!cc::LoadAssets(std::string(CC_SOURCE_DIR) + "/assets", error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::ifstream list(std::string(CC_SOURCE_DIR) + "/scenes/build.json");
    std::vector<std::string> names;
    // An entry is either a plain scene name or an object with a "name"; both end up as a string.
    for (const nlohmann::json& entry :
         nlohmann::json::parse(list, nullptr, false).value("scenes", nlohmann::json::array()))
        names.push_back(entry.is_string() ? entry.get<std::string>() : entry.value("name", ""));
    // A scene called Foo becomes "Draw/Foo" with the script "load Foo", "wait 2". The fixed 300
    // iterations give each scene the same number of samples, so their percentiles compare.
    for (const std::string& n : names)
        benchmark::RegisterBenchmark(("Draw/" + n).c_str(), DrawScene, "load " + n + "\nwait 2\n")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(300);
    // The playthrough is read once, here at registration, and the finished script is kept as the
    // argument.
    benchmark::RegisterBenchmark("Draw/BathScene_full_foam", DrawScene, BathFullOfFoam())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
