#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct SliceCase {
    const char* title;
    UiRect rect;
    Vec2 sprite;
    Vec4 border;  // left, bottom, right, top
    float borderScale;
    std::size_t pieces;
    float left, bottom;  // canvas size of the bottom-left corner (0: no corner piece expected)
};

void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.title; }

const float kNan = std::numeric_limits<float>::quiet_NaN();

const SliceCase kSlices[] = {
    {"RoomyRectKeepsItsCorners", {10, 20, 300, 100}, {160, 160}, {40, 40, 40, 40}, 0.5f, 9, 20, 20},
    {"NarrowRectShrinksOppositeCornersTogether", {0, 0, 30, 100}, {160, 160}, {40, 40, 20, 40}, 1, 6, 20, 40},
    {"ExactFitLeavesNoMiddle", {0, 0, 80, 80}, {160, 160}, {40, 40, 40, 40}, 1, 4, 40, 40},
    {"NoBorderIsOnePiece", {0, 0, 50, 50}, {64, 64}, {0, 0, 0, 0}, 1, 1, 0, 0},
    {"BorderWiderThanTheSpriteIsClamped", {0, 0, 400, 400}, {100, 100}, {300, 0, 300, 0}, 1, 3, 50, 0},
    {"BadNumbersCountAsNoBorderAndScaleOne", {0, 0, 100, 100}, {64, 64}, {kNan, -5, 16, 16}, kNan, 4, 0, 0},
    {"RectWithoutAreaHasNoPieces", {0, 0, 0, 40}, {64, 64}, {8, 8, 8, 8}, 1, 0, 0, 0},
    {"SpriteWithoutSizeHasNoPieces", {0, 0, 40, 40}, {0, 64}, {8, 8, 8, 8}, 1, 0, 0, 0},
};

class ImageSlices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(ImageSlices, TileTheRectExactlyAndMapTheSpriteInOrder) {
    const SliceCase& c = GetParam();
    const auto slices = Image::Slices(c.rect, c.sprite, c.border, c.borderScale);
    ASSERT_EQ(slices.size(), c.pieces);
    if (slices.empty()) return;
    float area = 0;
    for (const ImageSlice& s : slices) {
        EXPECT_GT(s.rect.width, 0);
        EXPECT_GT(s.rect.height, 0);
        EXPECT_GE(s.rect.x, c.rect.x - 1e-3f);
        EXPECT_LE(s.rect.x + s.rect.width, c.rect.x + c.rect.width + 1e-3f);
        EXPECT_GE(s.rect.y, c.rect.y - 1e-3f);
        EXPECT_LE(s.rect.y + s.rect.height, c.rect.y + c.rect.height + 1e-3f);
        // Corners that meet inside the sprite leave the middle a single column to stretch.
        EXPECT_LE(s.uv0.x, s.uv1.x);
        EXPECT_LE(s.uv0.y, s.uv1.y);
        EXPECT_GE(s.uv0.x, 0);
        EXPECT_LE(s.uv1.y, 1);
        area += s.rect.width * s.rect.height;
    }
    // No gap and no overlap: the pieces' areas add up to the rect's.
    EXPECT_NEAR(area, c.rect.width * c.rect.height, 0.01f);
    // The first piece is the bottom-left one: its size is the corner's, and it shows the
    // sprite from its bottom-left corner.
    const ImageSlice& first = slices.front();
    EXPECT_FLOAT_EQ(first.rect.x, c.rect.x);
    EXPECT_FLOAT_EQ(first.rect.y, c.rect.y);
    EXPECT_FLOAT_EQ(first.uv0.x, 0);
    EXPECT_FLOAT_EQ(first.uv0.y, 0);
    if (c.left > 0) {
        EXPECT_NEAR(first.rect.width, c.left, 1e-3f);
    }
    if (c.bottom > 0) {
        EXPECT_NEAR(first.rect.height, c.bottom, 1e-3f);
    }
    EXPECT_FLOAT_EQ(slices.back().uv1.x, 1);
    EXPECT_FLOAT_EQ(slices.back().uv1.y, 1);
}

INSTANTIATE_TEST_SUITE_P(Borders, ImageSlices, ::testing::ValuesIn(kSlices),
                         [](const ::testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace engine
