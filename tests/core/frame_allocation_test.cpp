// No frame of a scene at rest touches the heap: on a phone an allocation in the frame is a hitch
// waiting to happen, and a list or string that grows every frame is a leak. Each scene of the build list
// is loaded on a runtime of its own, without a front end (drawing is measured on its own), left to
// settle, and then its frames are counted. This file replaces the global allocator to count calls, so it
// is an executable of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "support/count_allocations.h"

namespace {

struct Window {
    const char* scene;
    double settle;   ///< seconds after the load before counting
    double measure;  ///< seconds counted
};

// Most scenes are at rest after 5 s: the hub's stroller has arrived (3 s), the splash's mascots wobble
// (4.5 s) and the activities have asked for their banner (4 s). They are counted for 3 s more.
constexpr Window kDefault{"", 5.0, 3.0};
// Scenes that move on by themselves are counted while they hold still, the load that ends them excluded.
constexpr Window kMovingOn[] = {
    // Its bar starts at 3 s and fills in about 2 s; the menu follows at 5.1 s.
    {"StartLoading", 3.2, 1.5},
    // Its bar fills against the held background load for about 2.5 s, tap-to-continue shows at 5.5 s
    // and the held scene takes over at 16.4 s: the bar, the pause and the wait are all counted.
    {"Loading", 1.0, 14.0},
    // Notes are made until its countdown ends (11.2 s) and fall for 7 s; under its pop-up it holds still.
    {"MiniGameCash", 18.5, 3.0},
    // The runner never rests while it runs: it copies a template every 2 s and logs each spawn and
    // contact. Its run has ended by 40 s (the sixth hurdle); the scroll and the bird go on and are counted.
    {"BabyCrawlingMiniGame", 40.0, 3.0},
};

Window WindowOf(const std::string& scene) {
    for (const Window& w : kMovingOn)
        if (scene == w.scene) return w;
    return kDefault;
}

int FramesIn(double seconds) {
    return static_cast<int>(std::lround(seconds * 60));
}

std::vector<cc::BuildEntry> BuildList(const cc::RuntimeConfig& config) {
    cc::Runtime rt(config);
    std::string error;
    EXPECT_TRUE(rt.scenes().LoadBuildList(error)) << error;
    return rt.scenes().buildList();
}

TEST(FrameAllocation, NoSceneAllocatesOnceSettled) {
    const cc::RuntimeConfig config{.root = CC_SOURCE_DIR};
    const std::vector<cc::BuildEntry> scenes = BuildList(config);
    ASSERT_FALSE(scenes.empty());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string& name = scenes[i].name;
        SCOPED_TRACE(name);
        const Window w = WindowOf(name);
        game::GameManager::ResetForNewRun();
        cc::Runtime rt(config);
        std::string error;
        ASSERT_TRUE(rt.scenes().LoadBuildList(error)) << error;
        const long beforeLoad = cctest::g_allocations.load();
        ASSERT_TRUE(rt.scenes().LoadScene(static_cast<int>(i)));
        for (int f = 0; f < FramesIn(w.settle); ++f) rt.Step();
        ASSERT_EQ(rt.scenes().currentName(), name) << "the scene moved on before it was counted";
        ASSERT_GT(cctest::g_allocations.load(), beforeLoad) << "the counter sees the load";

        const int loads = rt.scenes().loadCount();
        long total = 0;
        int first = -1, allocating = 0;
        for (int f = 0; f < FramesIn(w.measure); ++f) {
            const long before = cctest::g_allocations.load();
            rt.Step();
            const long n = cctest::g_allocations.load() - before;
            total += n;
            if (n > 0) {
                ++allocating;
                if (first < 0) first = f;
            }
        }
        ASSERT_EQ(rt.scenes().loadCount(), loads) << "the scene moved on while it was counted";
        EXPECT_EQ(total, 0) << name << ": " << allocating << " of " << FramesIn(w.measure)
                            << " counted frames allocate, the first is frame " << FramesIn(w.settle) + first
                            << " after the load";
    }
}

}  // namespace
