/*
 * Checks the easing curve at its ends, halfway, and for unusable times.
 */
#include "engine/ui/UiTransition.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(UiTransitionTest, EasesOutFromStartToEndAndIsDoneWithoutADuration) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float elapsed, duration, eased;
    };
    // Halfway gives 1 - 0.5³ = 0.875. Negative elapsed time counts as the start; a zero, negative
    // or NaN duration, or NaN elapsed, counts as finished.
    const Case cases[] = {{0, 0.25f, 0}, {0.125f, 0.25f, 0.875f}, {0.25f, 0.25f, 1}, {5, 0.25f, 1},  {-1, 0.25f, 0},
                          {0.1f, 0, 1},  {0.1f, -2, 1},           {0.1f, nan, 1},    {nan, 0.25f, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(UiTransition::Eased(c.elapsed, c.duration), c.eased, 1e-5f) << c.elapsed << " of " << c.duration;
    }
}

}  // namespace
}  // namespace engine
