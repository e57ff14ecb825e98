// cradlecare in a web page: the game in the page's canvas, or, when the page passes --script, that script
// played headless on the virtual clock (the tests), its verdict handed back to the page.
#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "ads/links.h"
#include "app/app.h"
#include "core/game_manager.h"
#include "core/grown_ups_corner.h"
#include "platform/driver/driver.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/desktop.h"
#include "platform/web/web_services.h"

namespace {

/// Where the packed game lies in the page's file system (scenes/, assets/, the baked art).
constexpr const char* kRoot = "/game";

bool Prepare(cc::Runtime& rt) {
    std::string error;
    if (!rt.scenes().LoadBuildList(error)) {
        std::cerr << "cradlecare: " << error << "\n";
        return false;
    }
    app::ConfigureResources(rt);
    game::InstallGrownUps(rt);
    return true;
}

int PlayScript(const cc::RuntimeConfig& config, const std::string& script) {
    cc::Runtime rt(config);
    if (!Prepare(rt)) return 2;
    cc::DriverHooks hooks;
    hooks.gameField = game::GameManagerField;
    hooks.screenshot = app::ScreenshotHook(rt);
    cc::ScriptDriver driver(rt, hooks, std::cout, std::cerr);
    return driver.RunFile(script);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    cc::RuntimeConfig config;
    config.root = kRoot;
    config.dataDir = cc::web::kStoreDir;
    config.ads = game::links::AdvertSettings();
    std::string script;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--script") {
            script = args[i + 1];
        } else if (args[i] == "--seed" && cc::ParseSeed(args[i + 1], config.seed)) {
        } else {
            std::cerr << "cradlecare: the page passed '" << args[i] << " " << args[i + 1]
                      << "', which is not known\n";
            return 2;
        }
    }
    if (!script.empty()) {
        config.headless = true;
        int status = PlayScript(config, script);
        std::cout.flush();
        EM_ASM(
            {
                if (Module.ccScriptDone) Module.ccScriptDone($0);
            },
            status);
        return status;
    }

    // The page's loop calls the frames after main has unwound: what they use lives on the heap for good.
    config.headless = false;
    auto* fe = new cc::DesktopFrontEnd();
    if (!fe->Open({})) {
        std::cerr << "cradlecare: cannot draw in this page: " << fe->lastError() << "\n";
        return 2;
    }
    auto* rt = new cc::Runtime(config);
    if (!Prepare(*rt)) return 2;
    rt->scenes().onReleaseResources = [fe] { fe->ReleaseUnused(); };
    rt->scenes().LoadScene(0);
    cc::web::RunMainLoop(app::WindowFrames(*rt, *fe, nullptr));
}
