#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A camera at the origin looking down +z (90 degrees wide and high, 1 to 100 m), and boxes one
// metre across dragged along a sweep: whether the swept box may reach into the view.
struct SweepCase {
    const char* what;
    Vec3 center;
    Vec3 sweep;
    bool seen;
};

TEST(FrustumTest, SweptBoxIsSeenWhenAnyPartOfItsPathIsInView) {
    const Mat4 viewProj = glm::perspectiveLH(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) *
                          glm::lookAtLH(Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0});
    const Frustum frustum(viewProj);
    const SweepCase cases[] = {
        {"in view, not moved", {0, 0, 10}, {0, 0, 0}, true},
        {"in view, moved out of it", {0, 0, 10}, {0, 0, -50}, true},
        {"behind, not moved", {0, 0, -10}, {0, 0, 0}, false},
        {"behind, dragged forward through the view", {0, 0, -10}, {0, 0, 40}, true},
        {"behind, dragged further back", {0, 0, -10}, {0, 0, -40}, false},
        {"off to the right, dragged across the view", {40, 0, 10}, {-80, 0, 0}, true},
        {"off to the right, dragged further right", {40, 0, 10}, {80, 0, 0}, false},
        {"above and behind, dragged down and back", {0, 30, -5}, {0, -60, -20}, false},
        {"above, dragged down into the view", {0, 30, 10}, {0, -60, 0}, true},
        {"beyond the far plane, dragged short of it", {0, 0, 140}, {0, 0, 30}, false},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds box{c.center - Vec3(0.5f), c.center + Vec3(0.5f)};
        EXPECT_EQ(frustum.SeesSwept(box, c.sweep), c.seen);
        // Without a sweep it is the plain test.
        EXPECT_EQ(frustum.SeesSwept(box, Vec3{0, 0, 0}), frustum.Sees(box));
    }
}

}  // namespace
}  // namespace engine
