#pragma once
// The letterbox: where the 16:9 picture sits inside a window or an off-screen target. Pure computation,
// tested without a display.
#include "platform/math.h"

namespace cc::draw {

/// The 16:9 picture inside a window: scale from reference pixels to window pixels and the offsets of
/// the bars.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;
    static Letterbox Fit(int windowWidth, int windowHeight);
    Vec2 ToWindow(Vec2 referencePx) const {
        return {referencePx.x * scale + offsetX, referencePx.y * scale + offsetY};
    }
    /// Window pixels to reference pixels, clamped to the picture.
    Vec2 ToReference(Vec2 windowPx) const;
};

}  // namespace cc::draw
