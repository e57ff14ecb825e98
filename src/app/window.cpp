// The desktop front end wired to the runtime: manifests, screenshots, the window loop and the demo.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "core/game_manager.h"
#include "platform/driver/driver.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/desktop.h"
#include "platform/services/services.h"

namespace app {
namespace {

cc::AdOverlay OverlayOf(cc::Runtime& rt) {
    const cc::SimulatedAdNetwork* ads = rt.services().simulatedAds();
    if (!ads) return {};
    return cc::OverlayFor(ads->screen(), ads->settings().interstitialLength.value);
}

/// A tap on the close button of a full-screen advert closes it (a rewarded one then pays nothing).
void HandleAdTaps(cc::Runtime& rt) {
    cc::SimulatedAdNetwork* ads = rt.services().simulatedAds();
    if (!ads || !rt.input().wentDown()) return;
    const cc::AdScreen& s = ads->screen();
    cc::Vec2 p = rt.input().position();
    if (!cc::HitsAdClose(p.x, p.y)) return;
    if (s.interstitialShowing) ads->TapClose();
    else if (s.rewardedShowing) ads->Close();
}

/// Runs frames at the pace of real time, drawing each one.
class WindowPacer {
  public:
    WindowPacer(cc::Runtime& rt, cc::DesktopFrontEnd& fe) : rt_(rt), fe_(fe), last_(Clock::now()) {}
    /// One frame: events, a step of the real time passed (at most 0.1 s), sound, drawing. False once closed.
    bool Frame(bool fixedStep) {
        if (!fe_.Pump(rt_.input())) return false;
        auto now = Clock::now();
        cc::Ticks ticks = cc::kFrameTicks;
        if (!fixedStep) {
            double seconds = std::chrono::duration<double>(now - last_).count();
            ticks = std::clamp<cc::Ticks>(cc::Seconds(seconds).ToTicks(), 1, cc::kTicksPerSecond / 10);
        }
        last_ = now;
        rt_.Step(ticks);
        HandleAdTaps(rt_);
        fe_.PlayAudio(rt_.audio(), &rt_.world());
        cc::AdOverlay overlay = OverlayOf(rt_);
        fe_.Draw(rt_.world(), &overlay);
        fe_.Present();
        if (fixedStep) {
            // Scripts step the virtual clock one 1/60 s frame at a time; keep them watchable.
            auto frameEnd = now + std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frameEnd);
        }
        return true;
    }

  private:
    using Clock = std::chrono::steady_clock;
    cc::Runtime& rt_;
    cc::DesktopFrontEnd& fe_;
    Clock::time_point last_;
};

bool Prepare(cc::Runtime& rt) {
    std::string error;
    if (!rt.scenes().LoadBuildList(error)) {
        std::cerr << "cradlecare: " << error << "\n";
        return false;
    }
    ConfigureResources(rt);
    return true;
}

int PlayScript(cc::Runtime& rt, cc::DesktopFrontEnd& fe, const std::string& script) {
    cc::DriverHooks hooks;
    hooks.gameField = game::GameManagerField;
    hooks.screenshot = ScreenshotHook(rt);
    hooks.afterFrame = [&] {
        if (!fe.Pump(rt.input())) return false;
        fe.PlayAudio(rt.audio(), &rt.world());
        cc::AdOverlay overlay = OverlayOf(rt);
        fe.Draw(rt.world(), &overlay);
        fe.Present();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        return true;
    };
    cc::ScriptDriver driver(rt, hooks, std::cout, std::cerr);
    return driver.RunFile(script);
}

}  // namespace

void ConfigureResources(cc::Runtime& runtime) {
    static std::string loadedFrom;
    std::string assets = runtime.config().root + "/assets";
    if (loadedFrom != assets) {
        std::string error;
        if (!cc::LoadAssets(assets, error))
            cc::LogWarning(error);
        else
            loadedFrom = assets;
    }
    runtime.scenes().loadOptions.resourceKnown = [](std::string_view kind, std::string_view name) {
        return cc::ResourceKnown(kind, name);
    };
    cc::ApplySoundLengths(runtime.audio());
}

std::function<bool(const std::string&, std::string&)> ScreenshotHook(cc::Runtime& runtime) {
    return [&runtime](const std::string& file, std::string& error) {
        cc::AdOverlay overlay = OverlayOf(runtime);
        return cc::RenderScenePng(runtime.world(), file, error, 1920, 1080, &overlay);
    };
}

int RunWindow(const cc::RuntimeConfig& config, bool demo, const std::string& script) {
    cc::DesktopFrontEnd fe;
    if (!fe.Open({})) {
        std::cerr << "cradlecare: cannot open a window: " << fe.lastError()
                  << "\n(without a display, try --headless or ./play)\n";
        return 2;
    }
    if (demo) {
        int failed = 0;
        auto scripts = PlaythroughScripts(config.root);
        for (const auto& s : scripts) {
            game::GameManager::ResetForNewRun();
            cc::RuntimeConfig fresh = config;
            fresh.dataDir.clear();  // each playthrough is a fresh install, kept in memory
            cc::Runtime rt(fresh);
            if (!Prepare(rt)) return 2;
            rt.scenes().onReleaseResources = [&fe] { fe.ReleaseUnused(); };
            int status = PlayScript(rt, fe, s);
            std::cout << (status == 0 ? "played " : "FAILED ") << s << "\n";
            if (status != 0) ++failed;
            if (!fe.isOpen()) break;
        }
        return failed ? 1 : 0;
    }
    cc::Runtime rt(config);
    if (!Prepare(rt)) return 2;
    rt.scenes().onReleaseResources = [&fe] { fe.ReleaseUnused(); };
    if (!script.empty()) return PlayScript(rt, fe, script);
    rt.scenes().LoadScene(0);
    WindowPacer pacer(rt, fe);
    while (pacer.Frame(false) && !rt.services().quit->quitRequested()) {
    }
    return 0;
}

}  // namespace app
