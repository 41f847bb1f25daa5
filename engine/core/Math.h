#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour with float channels, usually in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Returns the rotation of Euler angles in degrees, applied about z, then x, then y.
Quat QuatFromEuler(const Vec3& eulerDegrees);
// Returns Euler angles in degrees, each in [0, 360), that give the rotation back.
Vec3 EulerFromQuat(const Quat& rotation);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// Linear interpolation with the factor clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Spherical interpolation of rotations with the factor clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Returns the value limited to [low, high].
float Clamp(float value, float low, float high);
float Clamp01(float value);

}  // namespace engine
