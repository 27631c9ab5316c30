/*
 * Checks easing both as a pure function and through running tweens. The parameterised suite
 * evaluates each row of a table at 0, 0.25, 0.5 and 1, and a separate test covers the overshoot
 * argument. The fixture-based tests hand a keyed curve, a lambda and an empty curve to a tween of
 * x, then step the clock and read x back.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenFixture.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float quarter;
    float half;
    friend void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }
};

const EaseCase kEases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, EndPointsExactAndInnerPointsOnTheCurve) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EvaluateEase(c.ease, 0.f), 0.f);
    // The ends are compared exactly, since a tween has to land on its end value without rounding
    // error, while inner points get a tolerance.
    EXPECT_EQ(EvaluateEase(c.ease, 1.f), 1.f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseOvershootTest, OutBackPassesTheEndByMoreWithMoreOvershoot) {
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f, 3.f), EvaluateEase(Ease::OutBack, 0.8f));
    // Without overshoot only the cubic part is left: 1 - 0.2^3 = 0.992 for both.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.8f, 0.f), EvaluateEase(Ease::OutCubic, 0.8f), 1e-6f);
}

class CustomEaseTest : public testsupport::TweenFixture {};

TEST_F(CustomEaseTest, KeyframedCurveSpanningTwoSecondsShapesAOneSecondTween) {
    // Flat at 0 until the curve's middle, then a jump to 1: the tween holds, then snaps.
    const AnimationCurve step({{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {2.f, 1.f}});
    TweenX(10.f, 1.f).SetEase(step);
    // Tween time is stretched over the curve's length: 0.375 s reads the curve at 0.75, still
    // flat, and 0.625 s reads it at 1.25, past the jump.
    Run(0.375f);
    EXPECT_FLOAT_EQ(x, 0.f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 10.f);
}

TEST_F(CustomEaseTest, FunctionEaseAndKeylessCurveFallsBack) {
    TweenX(10.f, 1.f).SetEase([](float t) { return t * t * t * t; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.625f);

    // The first tween is only halfway and would go on writing x.
    runner.KillAll();
    support::LogLines log;
    x = 0.f;
    TweenX(8.f, 1.f).SetEase(AnimationCurve{});  // ignored: stays linear
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 4.f);
    EXPECT_EQ(log.Count(LogLevel::Error, "without keys"), 1u);
}

}  // namespace
