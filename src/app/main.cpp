// cradlecare: the game in a window, or headless with a virtual clock for scripts, demos and checks.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ads/links.h"
#include "app/app.h"
#include "app/frame_stats.h"
#include "core/game_manager.h"
#include "core/grown_ups_corner.h"
#include "platform/driver/driver.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

// What the command line asked for. An empty string means that the option was not given.
struct Options {
    bool headless = false;
    bool validate = false;
    bool demo = false;
    bool frameStats = false;
    std::string artSheet;
    std::string dataDir;
    std::string script;
    std::string root;
    std::string shots;
    std::uint64_t seed = 1;
    double seconds = 10;
};

void Usage(std::ostream& o) {
    o << "usage: cradlecare [--headless] [--data-dir DIR] [--seed N] [--script FILE|-] [--seconds S]\n"
         "                  [--validate] [--demo [--shots DIR]] [--root DIR] [--frame-stats]\n"
         "                  [--art-sheet FILE]\n"
         "  --headless     no window, silent audio, a virtual clock of 1/60 s frames\n"
         "  --script FILE  drive the game with a script (docs/script.md); '-' reads standard input\n"
         "  --validate     load every scene of the build list and check every reference\n"
         "  --demo         play every playthrough script in the window, one after another\n"
         "  --art-sheet F  draw every drawing of the manifest with its name into the PNG F, and stop\n"
         "  --frame-stats  at exit, print the window's frame times (also CRADLECARE_FRAME_STATS=1)\n";
}

// Fills o from left to right, so a repeated option keeps its last value. On the first bad argument
// it prints the reason and returns false; main then adds the usage text.
bool ParseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> a(argv + 1, argv + argc);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it as an option. The word is not inspected: '-' passes as a script name, and so would
        // '--demo'.
        auto value = [&](std::string& out) {
            if (i + 1 >= a.size()) {
                std::cerr << "cradlecare: " << a[i] << " needs a value\n";
                return false;
            }
            out = a[++i];
            return true;
        };
        std::string v;
        if (a[i] == "--headless")
            o.headless = true;
        else if (a[i] == "--validate")
            o.validate = true;
        else if (a[i] == "--demo")
            o.demo = true;
        else if (a[i] == "--frame-stats")
            o.frameStats = true;
        else if (a[i] == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a[i] == "--script") {
            if (!value(o.script)) return false;
        } else if (a[i] == "--root") {
            if (!value(o.root)) return false;
        } else if (a[i] == "--art-sheet") {
            if (!value(o.artSheet)) return false;
        } else if (a[i] == "--shots") {
            if (!value(o.shots)) return false;
        } else if (a[i] == "--seed") {
            if (!value(v)) return false;
            if (!cc::ParseSeed(v, o.seed)) {
                std::cerr << "cradlecare: --seed takes a whole number from 0 to 18446744073709551615, not '"
                          << v << "'\n";
                return false;
            }
        } else if (a[i] == "--seconds") {
            if (!value(v)) return false;
            // The range is checked here because main turns the seconds into a frame count.
            if (!cc::ParseScriptNumber(v, o.seconds) || o.seconds < 0 || o.seconds > cc::kMaxScriptSeconds) {
                std::cerr << "cradlecare: --seconds takes seconds from 0 to " << cc::kMaxScriptSeconds
                          << ", not '" << v << "'\n";
                return false;
            }
        } else if (a[i] == "--help" || a[i] == "-h") {
            // Help that was asked for goes to stdout with status 0, unlike the usage text after an
            // error, which goes to stderr with status 2.
            Usage(std::cout);
            std::exit(0);
        } else {
            std::cerr << "cradlecare: unknown option '" << a[i] << "'\n";
            return false;
        }
    }
    return true;
}

/// Where scenes/ and assets/ are: --root, the source tree this binary was built from, or the installed share
/// folder.
std::string FindRoot(const Options& o, const char* argv0) {
    namespace fs = std::filesystem;
    // The first match wins: --root as given and unchecked, the working directory, the installed
    // share folder beside the binary's folder, then the source tree if one was compiled in.
    if (!o.root.empty()) return o.root;
    if (fs::exists("scenes/build.json")) return ".";
    std::error_code ec;
    // Linux links this path to the running binary, which works even when the game was started
    // through PATH. Where the link cannot be read, argv[0] stands in.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::path(argv0);
    // Two levels up from the binary: /usr/bin/cradlecare looks in /usr/share/cradlecare.
    fs::path installed = exe.parent_path().parent_path() / "share" / "cradlecare";
    if (fs::exists(installed / "scenes" / "build.json")) return installed.string();
#ifdef CC_SOURCE_DIR
    if (fs::exists(fs::path(CC_SOURCE_DIR) / "scenes" / "build.json")) return CC_SOURCE_DIR;
#endif
    // Nothing was found; the working directory is returned anyway, and the loading that follows
    // reports what is missing.
    return ".";
}

}  // namespace

// Picks one mode and returns its status. The order of the checks decides when several are given:
// --validate wins over --art-sheet, which wins over --demo, and the options of the modes passed
// over are ignored without a message.
int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        Usage(std::cerr);
        return 2;
    }
    std::string root = FindRoot(opt, argv[0]);
    if (opt.validate) return app::ValidateScenes(root, std::cout, std::cerr);
    if (!opt.artSheet.empty()) return app::RenderArtSheet(root, opt.artSheet);
    // A demo without --headless falls through to RunWindow below, which plays the same scripts on
    // screen.
    if (opt.demo && opt.headless) return app::RunHeadlessDemo(root, opt.shots, opt.seed);

    cc::RuntimeConfig config;
    config.root = root;
    config.seed = opt.seed;
    config.dataDir = opt.dataDir;
    config.headless = opt.headless;
    config.ads = game::links::AdvertSettings();
    // RunWindow builds its own runtimes from the config, so the one below exists just for headless
    // runs.
    if (!opt.headless)
        return app::RunWindow(config, opt.demo, opt.script, app::FrameStatsWanted(opt.frameStats));

    cc::Runtime runtime(config);
    std::string error;
    // The build list comes first, since scenes are loaded by their place in it, as LoadScene(0)
    // does below.
    if (!runtime.scenes().LoadBuildList(error)) {
        std::cerr << "cradlecare: " << error << "\n";
        return 2;
    }
    app::ConfigureResources(runtime);
    game::InstallGrownUps(runtime);

    {
        // A script gets the runtime with no scene loaded by main, and the driver's status becomes
        // the exit status.
        if (!opt.script.empty()) {
            cc::DriverHooks hooks;
            hooks.gameField = game::GameManagerField;
            hooks.screenshot = app::ScreenshotHook(runtime);
            cc::ScriptDriver driver(runtime, hooks, std::cout, std::cerr);
            return driver.RunFile(opt.script);
        }
        // No script: start the game and let it run for a while, as the demo's smoke test.
        runtime.scenes().LoadScene(0);
        // Rounded to the nearest frame: 0.03 s is 1.8 frames and runs 2. With 0 seconds no step is
        // run.
        long frames = std::lround(opt.seconds * 60);
        // Steps follow one another without waiting, so the run takes as long as the work does and
        // not the seconds asked for.
        for (long i = 0; i < frames; ++i) runtime.Step();
        std::cout << "cradlecare: ran " << frames << " frames headless, ending in scene '"
                  << runtime.scenes().currentName() << "'\n";
        return 0;
    }
}
