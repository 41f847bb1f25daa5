/*
 * Checks the easing curves as plain functions of t, without an engine. The tests cover the ends of
 * each listed curve, chosen points against hand-worked values, and the height of the back-out
 * overshoot.
 */
#include "addons/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tween {
namespace {

// The endpoint test covers only the curves listed here, so a new curve has to be added.
constexpr Ease kAllEases[] = {Ease::Linear, Ease::OutElastic, Ease::OutBack,
                              Ease::InOutSine, Ease::OutQuad, Ease::InQuad};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        // Equality is exact because a tween must finish on its target. The elastic formula alone
        // gives 1 + 2^-10 / 2, about 1.0005, at t = 1, so the end needs its own handling.
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Times outside 0 to 1 are held to the nearer end.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

// Values worked out from the closed forms by hand: elastic-out is
// 2^(-10t) sin((t - 0.075) 2pi / 0.3) + 1, back-out is (t-1)^2 (2.70158 (t-1) + 1.70158) + 1.
TEST(EaseTest, CurvesMatchTheirEquations) {
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5},
        {Ease::Linear, 0.25f, 0.25},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutSine, 0.5f, 0.5},
        {Ease::InOutSine, 0.25f, 0.1464466094},
        {Ease::OutBack, 0.5f, 1.0876975},      // past the target on the way
        {Ease::OutBack, 0.25f, 0.8174096875},
        {Ease::OutElastic, 0.5f, 1.015625},    // sin = 1/2, 2^-5 above
        {Ease::OutElastic, 0.15f, 1.3535533906},  // first crest: 1 + 2^-1.5
        {Ease::OutElastic, 0.3f, 0.875},       // first trough: 1 - 2^-3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6);
    }
}

TEST(EaseTest, BackOutOvershootsByTenPercent) {
    float peak = 0;
    // The true peak lies near t = 0.58, where (t-1)^2 (2.70158 (t-1) + 1.70158) is about 0.1;
    // steps of 0.0001 come close enough to it for the tolerance.
    for (int i = 0; i <= 10000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 10000));
    EXPECT_NEAR(peak, 1.1f, 1e-4);
}

}  // namespace
}  // namespace tween
