#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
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
    return wrapped;
}

Vec3 EulerFromQuat(const Quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // For R = Ry * Rx * Rz, the element at row 1, column 2 is -sin(x).
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw/roll into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

}  // namespace engine
