#include "addons/minigames/Overlap2D.h"

#include <gtest/gtest.h>

#include <string>

namespace minigames {
namespace {

struct OverlapCase {
    const char* name;
    Shape2D a;
    Shape2D b;
    bool overlaps;
};
// Names a case in test listings instead of dumping its bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class Overlap2DTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap2DTest, AnswersBothWaysRound) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Overlap2DTest,
    ::testing::Values(
        OverlapCase{"BoxesApart", Box2D({0, 0}, {1, 1}), Box2D({1.2f, 0}, {1, 1}), false},
        OverlapCase{"BoxesOverlapping", Box2D({0, 0}, {1, 1}), Box2D({0.8f, 0.3f}, {1, 1}), true},
        OverlapCase{"BoxesTouchingEdges", Box2D({0, 0}, {1, 1}), Box2D({1, 0}, {1, 1}), true},
        // A diamond whose bounding box overlaps the square but whose sides do not.
        OverlapCase{"TurnedBoxNearACorner", Box2D({0, 0}, {1, 1}), Box2D({1.15f, 1.15f}, {1, 1}, 45), false},
        OverlapCase{"TurnedBoxReachingIn", Box2D({0, 0}, {1, 1}), Box2D({1.1f, 0}, {1, 1}, 45), true},
        // Inside both edge bands of the square yet outside its corner: only the corner axis tells.
        OverlapCase{"CircleOffACorner", Box2D({0, 0}, {1, 1}), Circle2D({0.6f, 0.6f}, 0.12f), false},
        OverlapCase{"CircleOnAnEdge", Box2D({0, 0}, {1, 1}), Circle2D({0.6f, 0}, 0.12f), true},
        OverlapCase{"CircleInsideABox", Box2D({0, 0}, {4, 4}), Circle2D({0.5f, -0.5f}, 0.2f), true},
        OverlapCase{"CirclesApart", Circle2D({0, 0}, 0.5f), Circle2D({1.01f, 0}, 0.5f), false},
        OverlapCase{"CirclesTouching", Circle2D({0, 0}, 0.5f), Circle2D({1, 0}, 0.5f), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace minigames
