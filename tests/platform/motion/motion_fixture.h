#pragma once
// A world, a clock and a motion system, driven frame by frame as the runtime does in phase 6.
#include "platform/motion/motion.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

namespace cc::test {

struct MotionWorld {
    MotionWorld() { RegisterRuntimeComponents(Registry::Global()); }

    World world;
    Clock clock;
    Random random{7};
    Motion motion{world, clock, random};

    /// One frame of `ticks` (1/60 s by default): start pending components, then advance motion.
    void Frame(Ticks ticks = kFrameTicks) {
        clock.Advance(ticks);
        world.StartPending();
        world.UpdateAll();
        motion.Advance();
        world.FlushRemovals();
    }
    void Frames(int n, Ticks ticks = kFrameTicks) {
        for (int i = 0; i < n; ++i) Frame(ticks);
    }
};

}  // namespace cc::test
