/*
 * Checks the conversion between Euler angles in degrees and quaternions, and the wrapping of
 * angles into the range from 0 up to but not including 360. Many Euler triples describe the same
 * rotation, so round trips are judged by the angle between rotations, and exact angles are
 * compared only where one canonical answer is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Math.h"

namespace engine {
namespace {

// The smallest angle, in degrees, between two rotations (atan2 keeps small angles exact,
// where acos of a dot product near 1 would not).
double AngleBetween(const Quat& a, const Quat& b) {
    // The relative rotation is computed in double, so that float rounding in the helper does not
    // drown the small errors being measured.
    glm::dquat d = glm::inverse(glm::normalize(glm::dquat(a))) * glm::normalize(glm::dquat(b));
    double sine = glm::length(glm::dvec3(d.x, d.y, d.z));
    // The absolute value picks the shorter way round: a relative w of -1 gives 0 degrees, not 360.
    return 2.0 * std::atan2(sine, std::abs(d.w)) * 180.0 / 3.14159265358979323846;
}

// The difference of two angles in degrees, modulo 360.
float AngleDifference(float a, float b) {
    // Angles on both sides of the wrap count as close: 359.9 and 0.1 differ by 0.2, not 359.8.
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(MathTest, EulerAnglesRoundTripIntoTheirCanonicalRange) {
    struct Case {
        Vec3 in;
        std::optional<Vec3> out;  // nothing: only the rotation must come back
    };
    // Pitch comes back within 90 degrees of level, so 180 about x becomes 180 about both y and z.
    // Straight up or down, y and z turn about the same axis and z is reported as 0: at 90 the y
    // angle is 30 - 20 = 10, at -90 it is 30 + 20 = 50. Close to vertical only the rotation is
    // checked.
    const std::vector<Case> cases = {
        {{0, 0, 0}, Vec3{0, 0, 0}},
        {{10, 20, 30}, Vec3{10, 20, 30}},
        {{-10, -20, -30}, Vec3{350, 340, 330}},
        {{370, 400, 725}, Vec3{10, 40, 5}},
        {{-370, -400, -725}, Vec3{350, 320, 355}},
        {{0, 360, 0}, Vec3{0, 0, 0}},
        {{0, -90, 0}, Vec3{0, 270, 0}},
        {{45, 180, 0}, Vec3{45, 180, 0}},
        {{180, 0, 0}, Vec3{0, 180, 180}},
        {{90, 30, 0}, Vec3{90, 30, 0}},
        {{-90, 0, 0}, Vec3{270, 0, 0}},
        {{270, 45, 0}, Vec3{270, 45, 0}},
        {{90, 30, 20}, Vec3{90, 10, 0}},
        {{-90, 30, 20}, Vec3{270, 50, 0}},
        {{89.9f, 30, 20}, std::nullopt},
        {{-89.95f, 200, 100}, std::nullopt},
        {{60, 0, 0}, Vec3{60, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.in.x << ", " << c.in.y << ", " << c.in.z);
        Quat q = QuatFromEuler(c.in);
        Vec3 back = EulerFromQuat(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
            EXPECT_FALSE(std::signbit(back[axis])) << "no negative zero in the dump";
            if (c.out) {
                EXPECT_LT(AngleDifference(back[axis], (*c.out)[axis]), 1e-3f) << "axis " << axis << ": " << back[axis];
            }
        }
        EXPECT_LT(AngleBetween(QuatFromEuler(back), q), 1e-3);
    }
}

TEST(MathTest, EulerAnglesGiveTheirRotationBackOverAGridIncludingNearVerticalPitch) {
    std::vector<float> pitches;
    // The step of 7.5 is exact in float, so the loop hits -90, 90 and 180 exactly. The extra
    // pitches below crowd around vertical, where the conversion is most delicate.
    for (float x = -180; x <= 180; x += 7.5f) pitches.push_back(x);
    for (float x : {89.0f, 89.9f, 89.99f, 89.999f, 90.001f, -89.99f, -90.01f}) pitches.push_back(x);
    double worst = 0;
    for (float x : pitches) {
        for (float y = -180; y <= 180; y += 15) {
            for (float z = -180; z <= 180; z += 15) {
                Quat q = QuatFromEuler({x, y, z});
                // Only the largest error is kept, so a failure gives one message instead of one
                // for each of the 35000 combinations.
                worst = std::max(worst, AngleBetween(QuatFromEuler(EulerFromQuat(q)), q));
            }
        }
    }
    EXPECT_LT(worst, 1e-3);
}

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
    // z turns x towards y; x then tips the result; y swings it about the up axis.
    Vec3 p = QuatFromEuler({0, 90, 90}) * Vec3(1, 0, 0);
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
    // Pitch turns forward into down, and yaw then leaves it alone. With yaw first, the vector
    // would end on the x axis instead.
    Vec3 f = QuatFromEuler({90, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 0, 1e-5f);
    EXPECT_NEAR(f.y, -1, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
    Vec3 r = QuatFromEuler({0, 90, 0}) * Vec3(1, 0, 0);
    EXPECT_NEAR(r.z, -1, 1e-5f);
}

TEST(MathTest, WrapDegreesLandsInZeroTo360) {
    // Adding 360 to -1e-7 rounds to exactly 360 in float, which is outside the range, so this
    // input must give 0.
    const std::vector<std::pair<float, float>> cases = {{0, 0},      {-0.0f, 0},       {360, 0},   {720, 0}, {-360, 0},
                                                        {-1e-7f, 0}, {359.5f, 359.5f}, {-90, 270}, {450, 90}};
    for (auto [in, out] : cases) {
        float wrapped = WrapDegrees(in);
        EXPECT_FLOAT_EQ(wrapped, out) << in;
        // The comparison above treats -0 and 0 as equal, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(wrapped)) << in;
    }
}

}  // namespace
}  // namespace engine
