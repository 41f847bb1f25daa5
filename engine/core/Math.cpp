#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Quat QuatFromEuler(const Vec3& e) {
    // R = Ry * Rx * Rz: z is applied first, then x, then y.
    Quat qx = glm::angleAxis(e.x * kDegToRad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(e.y * kDegToRad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(e.z * kDegToRad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod of a value just below 0 can round to exactly 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    // -0 compares equal to 0 but prints as "-0" in the dump.
    if (wrapped == 0.0f) wrapped = 0.0f;
    return wrapped;
}

Vec3 EulerFromQuat(const Quat& rotation) {
    // Worked in double: near a pitch of 90 degrees y and z come from small matrix elements,
    // where float rounding costs up to a fifth of a degree.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // For R = Ry * Rx * Rz (glm is column-major: m[col][row]):
    //   R[1][2] = -sin(x), R[0][2] = sin(y) cos(x), R[2][2] = cos(y) cos(x),
    //   R[1][0] = cos(x) sin(z), R[1][1] = cos(x) cos(z).
    double sinX = -m[2][1];
    double cosX = std::hypot(m[2][0], m[2][2]);
    double x = std::atan2(sinX, cosX);
    double y, z;
    if (cosX > 1e-9) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y - z (pitch up) or y + z (pitch down) is defined; keep it in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(x * kToDegrees)), WrapDegrees(static_cast<float>(y * kToDegrees)),
            WrapDegrees(static_cast<float>(z * kToDegrees))};
}

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

}  // namespace engine
