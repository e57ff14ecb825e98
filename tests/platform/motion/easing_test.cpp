// Every curve against an independent implementation of the standard equations (tweeny), and exact ends.
#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>
#include <string>

#include "platform/motion/easing.h"

namespace cc {
namespace {

using Oracle = float (*)(float);

// The argument serves only to deduce E, because tweeny's curves are objects of different types.
// The lambda captures nothing and so converts to a plain function pointer, which lets one table
// hold them all.
template <class E>
Oracle Of(const E&) {
    return [](float t) { return E::run(t, 0.0f, 1.0f); };
}

struct Case {
    Easing ease;
    Oracle oracle;
    // The oracle's own departures from the standard equations, where a double-precision formula stands in:
    // tweeny leaves out the exact-zero guard of expo and snaps elastic to its end from t = 0.999 on.
    float trustFrom = 0, trustTo = 1;
};

// The standard equations in double precision, for the stretches tweeny rounds off.
double Standard(Easing e, double t) {
    const double pi = 3.14159265358979323846;
    // Without the guard the curve would start at 2^-10, about 0.001, and not at 0.
    auto expoIn = [](double u) { return u == 0 ? 0.0 : std::pow(2.0, 10 * (u - 1)); };
    // p is the length of one swing. The shift by p / 4 makes the sine -1 at u = 1, so the curve
    // ends exactly at 1.
    auto elasticIn = [&](double u, double p) {
        return u == 0 ? 0.0 : -(std::pow(2.0, 10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * pi / p));
    };
    switch (e) {
        case Easing::InExpo:
            return expoIn(t);
        case Easing::OutExpo:
            // An out curve is the in curve turned around: 1 - in(1 - t). The in-out forms join two
            // halves at t = 0.5, each at double speed and half height.
            return 1 - expoIn(1 - t);
        case Easing::InOutExpo:
            return t < 0.5 ? expoIn(2 * t) / 2 : 1 - expoIn(2 - 2 * t) / 2;
        case Easing::InElastic:
            return elasticIn(t, 0.3);
        case Easing::OutElastic:
            return 1 - elasticIn(1 - t, 0.3);
        case Easing::InOutElastic:
            return t < 0.5 ? elasticIn(2 * t, 0.45) / 2 : 1 - elasticIn(2 - 2 * t, 0.45) / 2;
        default:
            // Reached only if a curve without a formula here is given a narrowed trust range. None
            // of the curves comes near -1, so the comparison then fails visibly.
            return -1;
    }
}

const Case kCases[] = {
    {Easing::Linear, Of(tweeny::easing::linear)},
    {Easing::InSine, Of(tweeny::easing::sinusoidalIn)},
    {Easing::OutSine, Of(tweeny::easing::sinusoidalOut)},
    {Easing::InOutSine, Of(tweeny::easing::sinusoidalInOut)},
    {Easing::InQuad, Of(tweeny::easing::quadraticIn)},
    {Easing::OutQuad, Of(tweeny::easing::quadraticOut)},
    {Easing::InOutQuad, Of(tweeny::easing::quadraticInOut)},
    {Easing::InCubic, Of(tweeny::easing::cubicIn)},
    {Easing::OutCubic, Of(tweeny::easing::cubicOut)},
    {Easing::InOutCubic, Of(tweeny::easing::cubicInOut)},
    {Easing::InQuart, Of(tweeny::easing::quarticIn)},
    {Easing::OutQuart, Of(tweeny::easing::quarticOut)},
    {Easing::InOutQuart, Of(tweeny::easing::quarticInOut)},
    {Easing::InQuint, Of(tweeny::easing::quinticIn)},
    {Easing::OutQuint, Of(tweeny::easing::quinticOut)},
    {Easing::InOutQuint, Of(tweeny::easing::quinticInOut)},
    {Easing::InExpo, Of(tweeny::easing::exponentialIn), 0.001f, 1},
    {Easing::OutExpo, Of(tweeny::easing::exponentialOut), 0, 0.999f},
    {Easing::InOutExpo, Of(tweeny::easing::exponentialInOut), 0.001f, 0.999f},
    {Easing::InCirc, Of(tweeny::easing::circularIn)},
    {Easing::OutCirc, Of(tweeny::easing::circularOut)},
    {Easing::InOutCirc, Of(tweeny::easing::circularInOut)},
    {Easing::InBack, Of(tweeny::easing::backIn)},
    {Easing::OutBack, Of(tweeny::easing::backOut)},
    {Easing::InOutBack, Of(tweeny::easing::backInOut)},
    {Easing::InElastic, Of(tweeny::easing::elasticIn), 0, 0.998f},
    {Easing::OutElastic, Of(tweeny::easing::elasticOut), 0, 0.998f},
    {Easing::InOutElastic, Of(tweeny::easing::elasticInOut), 0, 0.998f},
    {Easing::InBounce, Of(tweeny::easing::bounceIn)},
    {Easing::OutBounce, Of(tweeny::easing::bounceOut)},
    {Easing::InOutBounce, Of(tweeny::easing::bounceInOut)},
};

TEST(Easing, EveryCurveMatchesTheStandardEquationsAcrossTheRange) {
    // Linear plus ten families with in, out and in-out each: 1 + 10 * 3.
    ASSERT_EQ(std::size(kCases), 31u) << "one case per named ease";
    constexpr int kSteps = 4000;
    for (const Case& c : kCases) {
        const std::string name(EasingName(c.ease));
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            const float mine = Ease(c.ease, t);
            // Inside the trusted range tweeny is the judge, outside it Standard. With steps of
            // 1/4000, InExpo is checked against Standard for i = 1 to 3 and against tweeny from t
            // = 0.001 on. Both ends are left to the next test, which wants exact values.
            const bool trusted = t >= c.trustFrom && t <= c.trustTo && t > 0 && t < 1;
            if (trusted) {
                ASSERT_NEAR(mine, c.oracle(t), 1e-6) << name << " at t=" << t;
            } else if (t > 0 && t < 1) {
                ASSERT_NEAR(mine, Standard(c.ease, t), 1e-6) << name << " at t=" << t;
            }
        }
    }
}

// Equality is exact here, so a tween lands on its target without a rounding remainder. NaN counts
// as the start: it fails ordinary range comparisons, so a simple clamp could let it through.
TEST(Easing, EndPointsAreExactAndOutsideIsClamped) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Ease(c.ease, 0.0f), 0.0f) << EasingName(c.ease);
        EXPECT_EQ(Ease(c.ease, 1.0f), 1.0f) << EasingName(c.ease);
        EXPECT_EQ(Ease(c.ease, -0.5f), 0.0f) << EasingName(c.ease);
        EXPECT_EQ(Ease(c.ease, 3.0f), 1.0f) << EasingName(c.ease);
        EXPECT_EQ(Ease(c.ease, std::nanf("")), 0.0f) << EasingName(c.ease);
    }
}

TEST(Easing, OvershootingCurvesUseTheStandardConstants) {
    // Back out peaks at 1 + 0.1 (overshoot 1.70158 gives the classic 10 %), elastic out first peaks
    // near 1.37.
    float backPeak = 0, elasticPeak = 0;
    for (int i = 0; i <= 10000; ++i) {
        backPeak = std::max(backPeak, Ease(Easing::OutBack, i / 10000.0f));
        elasticPeak = std::max(elasticPeak, Ease(Easing::OutElastic, i / 10000.0f));
    }
    EXPECT_NEAR(backPeak, 1.1f, 1e-3);
    EXPECT_NEAR(elasticPeak, 1.37f, 0.01);
    // By hand, with s = 1.70158 and u = t - 1 = -0.5: 1 + (s + 1)u^3 + s*u^2 = 1 - 0.3376975 +
    // 0.425395.
    EXPECT_NEAR(Ease(Curve::Back, Mode::Out, 0.5f), 1.0876975f, 1e-6);
}

// Each ease must survive two round trips: split into curve and mode and joined again, and written
// as a name and parsed again.
TEST(Easing, TableAndNamesAgree) {
    for (const Case& c : kCases) {
        EXPECT_EQ(MakeEasing(CurveOf(c.ease), ModeOf(c.ease)), c.ease);
        Easing parsed{};
        ASSERT_TRUE(ParseEasing(EasingName(c.ease), parsed)) << EasingName(c.ease);
        EXPECT_EQ(parsed, c.ease);
    }
    Easing e{};
    // The parser also takes an "ease" prefix and hyphens between the words. An empty name is
    // refused and does not fall back to the default ease.
    EXPECT_TRUE(ParseEasing("easeOutBack", e));
    EXPECT_EQ(e, Easing::OutBack);
    EXPECT_TRUE(ParseEasing("in-out-sine", e));
    EXPECT_EQ(e, Easing::InOutSine);
    EXPECT_FALSE(ParseEasing("outWobble", e));
    EXPECT_FALSE(ParseEasing("", e));
    EXPECT_EQ(kDefaultEasing, Easing::OutQuad);
}

}  // namespace
}  // namespace cc
