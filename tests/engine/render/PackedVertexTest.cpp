/*
 * Turns vertex data into its compact form and back, and checks how much each part may change on
 * the way. Normals may move by one step an axis and colours by half a step, while positions and
 * uvs must come back exactly. A separate check decides whether a set of colours can be held in
 * bytes at all, and it must answer alike for a plain list and for interleaved vertices.
 * Interleaved input here has 12 floats a vertex: position, normal, uv, then colour.
 */
#include "engine/render/PackedVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

struct NormalCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold no spaces or
    // dashes.
    const char* name;
    Vec3 normal;
    Vec3 expected;  // what reads back, within one step an axis
};

class PackedNormalTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(PackedNormalTest, ReadsBackWithinOneStep) {
    const NormalCase& c = GetParam();
    const Vec3 back = PackedVertex::UnpackNormal(PackedVertex::PackNormal(c.normal));
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(back[axis], c.expected[axis], PackedVertex::kNormalStep) << axis;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kDiagonal = 1.0f / std::sqrt(3.0f);

// Out-of-range normals are clamped axis by axis, not scaled to unit length: {2, -3, 0.5} gives {1,
// -1, 0.5}, its last axis untouched. A NaN axis becomes 0 and leaves the others as they were.
INSTANTIATE_TEST_SUITE_P(
    Normals, PackedNormalTest,
    ::testing::Values(NormalCase{"up", {0, 1, 0}, {0, 1, 0}}, NormalCase{"down", {0, -1, 0}, {0, -1, 0}},
                      NormalCase{"left", {-1, 0, 0}, {-1, 0, 0}}, NormalCase{"forward", {0, 0, 1}, {0, 0, 1}},
                      NormalCase{"back", {0, 0, -1}, {0, 0, -1}},
                      NormalCase{"diagonal", {kDiagonal, -kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal, kDiagonal}},
                      NormalCase{"slope", {0.28f, 0.96f, -0.0f}, {0.28f, 0.96f, 0}},
                      NormalCase{"smallNegative", {-0.001f, 0.9999f, 0.01f}, {-0.001f, 0.9999f, 0.01f}},
                      NormalCase{"tooLongIsClamped", {2, -3, 0.5f}, {1, -1, 0.5f}},
                      NormalCase{"notANumberIsZero", {kNaN, 1, 0}, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<NormalCase>& info) { return info.param.name; });

// Each axis is its own field: a negative axis does not spill into the next one.
TEST(PackedVertexTest, NormalAxesKeepToTheirFields) {
    const std::uint32_t packed = PackedVertex::PackNormal({-1, -1, -1});
    // The three axes must fit in the low 30 bits, even with each one negative.
    EXPECT_EQ(packed >> 30, 0u);
    EXPECT_EQ(PackedVertex::UnpackNormal(packed), Vec3(-1, -1, -1));
    EXPECT_EQ(PackedVertex::UnpackNormal(PackedVertex::PackNormal({-1, 0, 0})), Vec3(-1, 0, 0));
}

TEST(PackedVertexTest, ColoursReadBackWithinHalfAStep) {
    for (float value : {0.0f, 1.0f, 0.5f, 0.25f, 0.1234f, 0.999f, 1.0f / 255.0f}) {
        std::uint8_t packed[4];
        PackedVertex::PackColor({value, 1 - value, value * 0.5f, 1}, packed);
        const Vec4 back = PackedVertex::UnpackColor(packed);
        const Vec4 expected{value, 1 - value, value * 0.5f, 1};
        // Half a step demands rounding to nearest. With a step of 1/255, 0.999 is 254.745 steps:
        // cutting it to 254 would be off by 0.745 of a step and fail.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(back[c], expected[c], PackedVertex::kColorStep * 0.5f + 1e-6f) << value;
    }
}

struct FitCase {
    const char* name;
    std::vector<Vec4> colors;
    bool fits;
};

class ColorsFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ColorsFitTest, OnlyColoursWithinZeroToOneFitInBytes) {
    const FitCase& c = GetParam();
    EXPECT_EQ(PackedVertex::ColorsFit(c.colors), c.fits);
    std::vector<float> interleaved;
    // The filler 2, 3, 5 and 6 lies outside 0 to 1, so a check that read positions or uvs as
    // colours would fail the cases that fit.
    for (const Vec4& colour : c.colors) interleaved.insert(interleaved.end(), {1, 2, 3, 0, 1, 0, 5, 6, colour.r, colour.g, colour.b, colour.a});
    EXPECT_EQ(PackedVertex::InterleavedColorsFit(interleaved, 12), c.fits);
}

// One bad channel, alpha included, refuses the whole set, and an empty set fits. NaN needs its own
// case because it compares false with both limits, so a test for "below 0 or above 1" would let it
// through.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColorsFitTest,
    ::testing::Values(FitCase{"none", {}, true}, FitCase{"edges", {{0, 0, 0, 0}, {1, 1, 1, 1}}, true},
                      FitCase{"brighterThanWhite", {{0.5f, 0.5f, 0.5f, 1}, {1.5f, 1, 1, 1}}, false},
                      FitCase{"negative", {{0, -0.01f, 0, 1}}, false}, FitCase{"alphaAboveOne", {{0, 0, 0, 1.01f}}, false},
                      FitCase{"notANumber", {{kNaN, 0, 0, 1}}, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// Positions and uvs go over bit for bit; large tiled uvs are not rounded.
TEST(PackedVertexTest, InterleavedVerticesKeepPositionsAndUvsExactly) {
    const std::vector<float> vertices = {1.1f, -2.2f, 1234.567f, 0, 0, -1, 1000.125f, -0.3333f, 0.2f, 0.4f, 0.6f, 0.8f,
                                         -7, 8.5f, 0.001f, 1, 0, 0, 0.5f, 0.25f, 1, 0, 0, 1};
    const auto packed = PackedVertex::FromInterleaved(vertices, 12);
    // Stops here on a wrong count, since the loop below indexes the 24 input floats by the packed
    // size.
    ASSERT_EQ(packed.size(), 2u);
    for (std::size_t v = 0; v < packed.size(); ++v) {
        const float* in = &vertices[v * 12];
        for (int k = 0; k < 3; ++k) EXPECT_EQ(packed[v].position[k], in[k]);
        for (int k = 0; k < 2; ++k) EXPECT_EQ(packed[v].uv[k], in[6 + k]);
        const Vec3 normal = PackedVertex::UnpackNormal(packed[v].normal);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], in[3 + k], PackedVertex::kNormalStep);
        const Vec4 colour = PackedVertex::UnpackColor(packed[v].color);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(colour[k], in[8 + k], PackedVertex::kColorStep * 0.5f + 1e-6f);
    }
}

}  // namespace
}  // namespace engine
