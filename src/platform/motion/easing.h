#pragma once
// Easing curves: a table of curve x mode, as pure functions of progress t in [0, 1].
//
//   float y = cc::Ease(cc::Curve::Back, cc::Mode::Out, 0.5f);  // 1.0876975
//   float z = cc::Ease(cc::Easing::OutBounce, 0.3f);
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1; t outside [0, 1] is clamped. Back overshoots by the
// standard 1.70158 (x 1.525 for in-out); elastic uses period 0.3 (0.45 for in-out) and amplitude 1; bounce
// is the four-arc curve with factor 7.5625.
#include <cstdint>
#include <string_view>

namespace cc {

enum class Curve : std::uint8_t {
    Linear,
    Sine,
    Quad,
    Cubic,
    Quart,
    Quint,
    Expo,
    Circ,
    Back,
    Elastic,
    Bounce
};
enum class Mode : std::uint8_t { In, Out, InOut };

inline constexpr int kCurveCount = 11;

/// One named ease, as tweens take it: `Easing::OutBack`. Values after Linear run curve by curve, In, Out,
/// InOut.
enum class Easing : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of a tween or path tween that sets none: out-quad, a gentle arrival.
inline constexpr Easing kDefaultEasing = Easing::OutQuad;

constexpr Curve CurveOf(Easing e) {
    return e == Easing::Linear ? Curve::Linear : static_cast<Curve>((static_cast<int>(e) - 1) / 3 + 1);
}
constexpr Mode ModeOf(Easing e) {
    return e == Easing::Linear ? Mode::In : static_cast<Mode>((static_cast<int>(e) - 1) % 3);
}
constexpr Easing MakeEasing(Curve c, Mode m) {
    return c == Curve::Linear ? Easing::Linear
                              : static_cast<Easing>((static_cast<int>(c) - 1) * 3 + 1 + static_cast<int>(m));
}

/// Eased progress of `t`. Pure: the same arguments give the same float on every platform.
float Ease(Curve curve, Mode mode, float t);
inline float Ease(Easing e, float t) {
    return Ease(CurveOf(e), ModeOf(e), t);
}

/// Scene-file names: "linear", "outBack", "inOutSine", ... (also "easeOutBack", any letter case).
/// False when the name is none of them.
bool ParseEasing(std::string_view name, Easing& out);
/// The scene-file name of an ease ("outBack").
std::string_view EasingName(Easing e);

}  // namespace cc
