/*
 * Turns linear progress into eased progress and converts eases to and from their scene-file names.
 * Ease settles the two ends itself and sends the rest to a shape function. One function holds the
 * "in" form of the curves, "out" is that form mirrored in both time and value, and "in-out" joins
 * two half-size copies in the middle. No state is kept, so calls may come in any order. The name
 * table is indexed by the numeric value of Easing, which ties both name functions to the order of
 * that enum.
 */
#include "platform/motion/easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace cc {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;

float BounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// Elastic "in" over [0, 1] for a given period: a sine under a rising exponential envelope.
float ElasticIn(float t, float period) {
    // The quarter-period shift puts the sine at -1 when t is 1, where the envelope is 1, so the
    // negated product arrives at 1.
    const float s = period / 4;
    const float u = t - 1;
    return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / period));
}

// The "in" half of each curve; Out and InOut mirror it.
float In(Curve c, float t) {
    switch (c) {
        case Curve::Linear:
            return t;
        case Curve::Sine:
            return 1 - std::cos(t * kPi / 2);
        case Curve::Quad:
            return t * t;
        case Curve::Cubic:
            return t * t * t;
        case Curve::Quart:
            return t * t * t * t;
        case Curve::Quint:
            return t * t * t * t * t;
        case Curve::Expo:
            return t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
        case Curve::Circ:
            return 1 - std::sqrt(1 - t * t);
        case Curve::Back:
            // Dips below zero first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.0877.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Curve::Elastic:
            return t == 0 ? 0.0f : ElasticIn(t, kElasticPeriod);
        case Curve::Bounce:
            return 1 - BounceOut(1 - t);
    }
    return t;
}

float InOut(Curve c, float t) {
    // Two curves keep their own constants in the in-out form, as the standard equations have them.
    if (c == Curve::Back) {
        const float s = kBackInOutOvershoot;
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    if (c == Curve::Elastic) {
        const float p = kElasticInOutPeriod, s = p / 4;
        float u = t * 2 - 1;
        if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p);
        return std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) * 0.5f + 1;
    }
    // For Quad, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    if (t < 0.5f) return In(c, t * 2) * 0.5f;
    return 1 - In(c, 2 - t * 2) * 0.5f;
}

}  // namespace

float Ease(Curve curve, Mode mode, float t) {
    // Exact ends (and NaN read as the start), so a finished tween sits precisely on its target.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (mode) {
        case Mode::In:
            return In(curve, t);
        case Mode::Out:
            // Bounce is written in its "out" form, so going through In would subtract from 1 twice
            // and add rounding.
            if (curve == Curve::Bounce) return BounceOut(t);
            return 1 - In(curve, 1 - t);
        case Mode::InOut:
            return InOut(curve, t);
    }
    return t;
}

namespace {
constexpr std::array<std::string_view, 31> kNames = {
    "linear",    "inSine",     "outSine",    "inOutSine", "inQuad",    "outQuad",    "inOutQuad",
    "inCubic",   "outCubic",   "inOutCubic", "inQuart",   "outQuart",  "inOutQuart", "inQuint",
    "outQuint",  "inOutQuint", "inExpo",     "outExpo",   "inOutExpo", "inCirc",     "outCirc",
    "inOutCirc", "inBack",     "outBack",    "inOutBack", "inElastic", "outElastic", "inOutElastic",
    "inBounce",  "outBounce",  "inOutBounce"};

std::string Folded(std::string_view s) {
    std::string out;
    for (char ch : s)
        if (ch != '-' && ch != '_' && ch != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}
}  // namespace

bool ParseEasing(std::string_view name, Easing& out) {
    std::string key = Folded(name);
    // The prefix goes only when something follows it: "ease-Out_Back" folds to "easeoutback" and
    // matches as "outback", while a bare "ease" matches nothing and leaves `out` untouched.
    if (key.rfind("ease", 0) == 0 && key.size() > 4) key.erase(0, 4);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (Folded(kNames[i]) == key) {
            out = static_cast<Easing>(i);
            return true;
        }
    }
    return false;
}

std::string_view EasingName(Easing e) {
    auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : "linear";
}

}  // namespace cc
