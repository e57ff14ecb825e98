// The desktop front end wired to the runtime: manifests, screenshots, the window loop and the demo.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "app/frame_stats.h"
#include "core/game_manager.h"
#include "core/grown_ups_corner.h"
#include "platform/driver/driver.h"
#include "platform/input/input.h"
#include "platform/input/touch_feedback.h"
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
    if (s.interstitialShowing)
        ads->TapClose();
    else if (s.rewardedShowing)
        ads->Close();
}

/// Draws a frame of the runtime's world with the advert overlay and shows it.
void Show(cc::Runtime& rt, cc::DesktopFrontEnd& fe) {
    fe.PlayAudio(rt.audio());
    cc::AdOverlay overlay = OverlayOf(rt);
    fe.Draw(rt.world(), &overlay);
    fe.Present();
}

/// Measures each frame's work and, for scripts, keeps frames 1/60 s apart: a frame that took 5 ms waits
/// the other 11.7, so a script plays at the speed of the virtual clock.
class FramePacer {
  public:
    explicit FramePacer(FrameStats* stats)
        : stats_(stats), frameStart_(Clock::now()), deadline_(frameStart_) {}
    /// The frame's work is done: count it, and wait for the next frame's slot when `pace`.
    void FrameDone(bool pace) {
        auto now = Clock::now();
        if (stats_) stats_->Add(std::chrono::duration<double, std::milli>(now - frameStart_).count());
        if (pace) {
            deadline_ += std::chrono::microseconds(16667);
            if (deadline_ < now - std::chrono::milliseconds(50))
                deadline_ = now;  // fell behind: start afresh
            std::this_thread::sleep_until(deadline_);
        }
        frameStart_ = Clock::now();
    }

  private:
    using Clock = std::chrono::steady_clock;
    FrameStats* stats_;
    Clock::time_point frameStart_, deadline_;
};

/// Runs frames at the pace of real time, drawing each one.
class WindowLoop {
  public:
    WindowLoop(cc::Runtime& rt, cc::DesktopFrontEnd& fe, FrameStats* stats)
        : rt_(rt), fe_(fe), pacer_(stats), last_(Clock::now()) {}
    /// One frame: events, a step of the real time passed (at most 0.1 s), sound, drawing. False once closed.
    bool Frame() {
        if (!fe_.Pump(rt_.input())) return false;
        auto now = Clock::now();
        double seconds = std::chrono::duration<double>(now - last_).count();
        cc::Ticks ticks = std::clamp<cc::Ticks>(cc::Seconds(seconds).ToTicks(), 1, cc::kTicksPerSecond / 10);
        last_ = now;
        rt_.Step(ticks);
        HandleAdTaps(rt_);
        Show(rt_, fe_);
        pacer_.FrameDone(false);  // the swap waits for the display
        return true;
    }

  private:
    using Clock = std::chrono::steady_clock;
    cc::Runtime& rt_;
    cc::DesktopFrontEnd& fe_;
    FramePacer pacer_;
    Clock::time_point last_;
};

}  // namespace

std::function<bool()> WindowFrames(cc::Runtime& rt, cc::DesktopFrontEnd& fe, FrameStats* stats) {
    auto loop = std::make_shared<WindowLoop>(rt, fe, stats);
    return [loop] { return loop->Frame(); };
}

namespace {

bool Prepare(cc::Runtime& rt) {
    std::string error;
    if (!rt.scenes().LoadBuildList(error)) {
        std::cerr << "cradlecare: " << error << "\n";
        return false;
    }
    ConfigureResources(rt);
    game::InstallGrownUps(rt);
    return true;
}

int PlayScript(cc::Runtime& rt, cc::DesktopFrontEnd& fe, const std::string& script, FrameStats* stats) {
    cc::DriverHooks hooks;
    hooks.gameField = game::GameManagerField;
    hooks.screenshot = ScreenshotHook(rt);
    FramePacer pacer(stats);
    hooks.afterFrame = [&] {
        if (!fe.Pump(rt.input())) return false;
        Show(rt, fe);
        pacer.FrameDone(true);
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
    std::string feelError;
    if (!cc::LoadTouchFeel(assets + "/ui.json", runtime.touch().feel, feelError)) cc::LogWarning(feelError);
    runtime.scenes().loadOptions.resourceKnown = [](std::string_view kind, std::string_view name) {
        return cc::ResourceKnown(kind, name);
    };
    cc::ApplySoundLengths(runtime.audio());
    // The game's own screenshots (share buttons) are drawn as the script's are.
    runtime.services().capture = ScreenshotHook(runtime);
}

std::function<bool(const std::string&, std::string&)> ScreenshotHook(cc::Runtime& runtime) {
    return [&runtime](const std::string& file, std::string& error) {
        cc::AdOverlay overlay = OverlayOf(runtime);
        return cc::RenderScenePng(runtime.world(), file, error, 1920, 1080, &overlay);
    };
}

int RunWindow(const cc::RuntimeConfig& config, bool demo, const std::string& script, bool frameStats) {
    cc::DesktopFrontEnd fe;
    if (!fe.Open({})) {
        std::cerr << "cradlecare: cannot open a window: " << fe.lastError()
                  << "\n(without a display, try --headless or ./play)\n";
        return 2;
    }
    FrameStats statsStore;
    FrameStats* stats = frameStats ? &statsStore : nullptr;
    auto report = [&](int status) {
        if (stats) stats->Print(std::cout);
        return status;
    };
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
            int status = PlayScript(rt, fe, s, stats);
            std::cout << (status == 0 ? "played " : "FAILED ") << s << "\n";
            if (status != 0) ++failed;
            if (!fe.isOpen()) break;
        }
        return report(failed ? 1 : 0);
    }
    cc::Runtime rt(config);
    if (!Prepare(rt)) return 2;
    rt.scenes().onReleaseResources = [&fe] { fe.ReleaseUnused(); };
    if (!script.empty()) return report(PlayScript(rt, fe, script, stats));
    rt.scenes().LoadScene(0);
    auto frame = WindowFrames(rt, fe, stats);
    while (frame() && !rt.services().quit->quitRequested()) {
    }
    return report(0);
}

}  // namespace app
