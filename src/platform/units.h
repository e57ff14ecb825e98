#pragma once
// World units and reference pixels. The game is laid out on a 1920 x 1080 reference screen; the camera
// shows 19.2 x 10.8 world units, so one unit is 100 reference pixels. Scene loading, input, drawing and
// the script driver all convert with these.
#include "platform/math.h"

namespace cc {

inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;
inline constexpr float kPixelsPerUnit = 100.0f;

/// Reference pixels (origin top left, y down) to world units at depth 0 (origin at the centre, y up).
inline Vec3 ScreenToWorld(Vec2 px) {
    return {(px.x - kReferenceWidth / 2) / kPixelsPerUnit, (kReferenceHeight / 2 - px.y) / kPixelsPerUnit, 0};
}
inline Vec2 WorldToScreen(Vec3 w) {
    return {w.x * kPixelsPerUnit + kReferenceWidth / 2, kReferenceHeight / 2 - w.y * kPixelsPerUnit};
}

}  // namespace cc
