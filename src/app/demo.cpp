/*
 * Plays the playthrough scripts one after another without opening a window and counts how many
 * pass. PlaythroughScripts finds the files, and RunHeadlessDemo gives each one a runtime of its
 * own with a ScriptDriver to play it. The game manager's state is reset before each runtime is
 * built, so no script starts from what the last one left. The status is 0 when every script
 * passes, 1 when one fails, and 2 when there are no scripts or the build list cannot be loaded.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "ads/links.h"
#include "app/app.h"
#include "core/game_manager.h"
#include "core/grown_ups_corner.h"
#include "platform/driver/driver.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace app {

std::vector<std::string> PlaythroughScripts(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> scripts;
    std::error_code ec;
    // The source tree keeps them under tests/, an installed game under its share folder.
    fs::path dir = fs::path(root) / "tests" / "playthroughs";
    if (!fs::exists(dir)) dir = fs::path(root) / "playthroughs";
    // With ec passed in, a missing folder gives an empty range instead of an exception, and the
    // caller sees an empty list.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") scripts.push_back(e.path().string());
    // Directory order is unspecified; sorting makes each run play the scripts in the same order.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

int RunHeadlessDemo(const std::string& root, const std::string& shotsDir, std::uint64_t seed) {
    namespace fs = std::filesystem;
    auto scripts = PlaythroughScripts(root);
    if (scripts.empty()) {
        std::cerr << "cradlecare --demo: no playthroughs under " << root << "/tests/playthroughs\n";
        return 2;
    }
    std::error_code ec;
    if (!shotsDir.empty()) fs::create_directories(shotsDir, ec);
    int failed = 0;
    for (const auto& script : scripts) {
        // Each playthrough is a fresh install: new process state, keys in memory.
        game::GameManager::ResetForNewRun();
        cc::RuntimeConfig config;
        config.root = root;
        config.seed = seed;
        config.ads = game::links::AdvertSettings();
        cc::Runtime rt(config);
        std::string error;
        if (!rt.scenes().LoadBuildList(error)) {
            std::cerr << error << "\n";
            return 2;
        }
        ConfigureResources(rt);
        game::InstallGrownUps(rt);
        cc::DriverHooks hooks;
        hooks.gameField = game::GameManagerField;
        hooks.screenshot = ScreenshotHook(rt);
        // Swallows the driver's ordinary output, leaving one result line per script; its errors
        // still reach stderr.
        std::ostringstream quiet;
        cc::ScriptDriver driver(rt, hooks, quiet, std::cerr);
        int status = driver.RunFile(script);
        std::string name = fs::path(script).stem().string();
        std::string shot;
        // Taken after the script has ended, passed or failed. A picture that cannot be written is
        // reported but does not count as a failure.
        if (!shotsDir.empty() && hooks.screenshot) {
            shot = (fs::path(shotsDir) / (name + ".png")).string();
            if (!hooks.screenshot(shot, error)) {
                std::cerr << name << ": " << error << "\n";
                shot.clear();
            }
        }
        std::cout << (status == 0 ? "played " : "FAILED ") << name << (shot.empty() ? "" : " -> " + shot)
                  << "\n";
        if (status != 0) ++failed;
    }
    std::cout << scripts.size() - static_cast<std::size_t>(failed) << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}

}  // namespace app
