#include "engine/render/gl/GlShadowMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace engine {
namespace {

using Rect = GlShadowMap::Rect;

// The texels the moving casters covered are copied back once each: rectangles that overlap or
// touch join into their bounding rectangle, others stay apart.
struct JoinCase {
    const char* name;
    std::vector<Rect> added;
    std::vector<Rect> expected;  // in any order
    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
};

class RectJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(RectJoinTest, JoinsWhatOverlapsOrTouches) {
    std::vector<Rect> rects;
    for (const Rect& r : GetParam().added) GlShadowMap::AddRect(rects, r);
    ASSERT_EQ(rects.size(), GetParam().expected.size());
    for (const Rect& e : GetParam().expected) {
        EXPECT_NE(std::find(rects.begin(), rects.end(), e), rects.end()) << e.x0 << "," << e.y0 << " " << e.x1 << "," << e.y1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectJoinTest,
    ::testing::Values(JoinCase{"Apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
                      JoinCase{"Overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
                      JoinCase{"Touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
                      JoinCase{"Inside", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
                      // The last joins the second, and only their union reaches the first.
                      JoinCase{"Chained", {{0, 16, 10, 30}, {0, 0, 40, 15}, {30, 10, 50, 18}}, {{0, 0, 50, 30}}}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
