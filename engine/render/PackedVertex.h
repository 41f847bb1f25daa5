#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A vertex as the GPU keeps it: the position as three floats, the normal in 10 signed bits an
// axis (GL_INT_2_10_10_10_REV), the uv as two floats and the colour in a byte a channel, 28
// bytes where twelve floats took 48. The normalized attributes reach the shaders as the same
// vec3 and vec4 inputs. The uv stays whole: tiled ground goes far past what a half keeps.
struct PackedVertex {
    float position[3] = {};
    std::uint32_t normal = 0;
    float uv[2] = {};
    std::uint8_t color[4] = {};

    // One step of a packed normal's axis and of a colour channel.
    static constexpr float kNormalStep = 1.0f / 511.0f;
    static constexpr float kColorStep = 1.0f / 255.0f;

    // Axes outside -1..1 are clamped (a normal is unit length); a NaN packs as 0.
    static std::uint32_t PackNormal(const Vec3& normal);
    // What the GPU reads back from a packed normal (each axis c / 511, at least -1).
    static Vec3 UnpackNormal(std::uint32_t packed);
    // Channels outside 0..1 are clamped: check ColorsFit first.
    static void PackColor(const Vec4& color, std::uint8_t out[4]);
    static Vec4 UnpackColor(const std::uint8_t color[4]);
    // True when every colour's channels lie within 0..1, so bytes hold them.
    static bool ColorsFit(const std::vector<Vec4>& colors);

    // Packs interleaved vertices of `floatsPerVertex` floats: position, normal, uv, colour
    // (the merged geometry's layout).
    static std::vector<PackedVertex> FromInterleaved(const std::vector<float>& vertices, std::size_t floatsPerVertex);
    // True when the colours of interleaved vertices fit in bytes.
    static bool InterleavedColorsFit(const std::vector<float>& vertices, std::size_t floatsPerVertex);
};

static_assert(sizeof(PackedVertex) == 28, "the GPU reads packed vertices 28 bytes apart");

}  // namespace engine
