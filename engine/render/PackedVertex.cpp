/*
 * Converts vertices between plain floats and the compact form the GPU reads, and tells beforehand
 * whether colours survive the conversion. The bulk functions work through the per-attribute ones,
 * which rest on the axis and channel helpers. Packing clamps silently, so a caller that must keep
 * colours beyond 0..1 has to ask ColorsFit or InterleavedColorsFit first.
 */
#include "engine/render/PackedVertex.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A signed 10-bit field: -511..511 times the axis, in two's complement.
std::uint32_t PackAxis(float value) {
    // std::clamp lets a NaN through, and rounding one to an integer gives no defined value.
    if (std::isnan(value)) value = 0;
    const auto steps = static_cast<std::int32_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 511.0f));
    // The mask drops the sign bits above the field so a negative axis cannot spill into its
    // neighbours: -1 gives -511, kept as 0x201.
    return static_cast<std::uint32_t>(steps) & 0x3ffu;
}

float UnpackAxis(std::uint32_t field) {
    std::int32_t steps = static_cast<std::int32_t>(field & 0x3ffu);
    // Bit 0x200 is the field's sign: 0x201 is 513, less 1024 is -511, which reads back as -1. The
    // pattern 0x200 gives -512, just below -1, hence the max on the return.
    if (steps & 0x200) steps -= 0x400;
    return std::max(static_cast<float>(steps) / 511.0f, -1.0f);
}

// A NaN fails both comparisons, so it counts as not fitting.
bool ChannelFits(float value) { return value >= 0.0f && value <= 1.0f; }

std::uint8_t PackChannel(float value) {
    if (std::isnan(value)) value = 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::uint32_t PackedVertex::PackNormal(const Vec3& normal) {
    return PackAxis(normal.x) | PackAxis(normal.y) << 10 | PackAxis(normal.z) << 20;
}

Vec3 PackedVertex::UnpackNormal(std::uint32_t packed) {
    return {UnpackAxis(packed), UnpackAxis(packed >> 10), UnpackAxis(packed >> 20)};
}

void PackedVertex::PackColor(const Vec4& color, std::uint8_t out[4]) {
    out[0] = PackChannel(color.r);
    out[1] = PackChannel(color.g);
    out[2] = PackChannel(color.b);
    out[3] = PackChannel(color.a);
}

Vec4 PackedVertex::UnpackColor(const std::uint8_t color[4]) {
    return Vec4{color[0], color[1], color[2], color[3]} / 255.0f;
}

bool PackedVertex::ColorsFit(const std::vector<Vec4>& colors) {
    return std::all_of(colors.begin(), colors.end(), [](const Vec4& c) {
        return ChannelFits(c.r) && ChannelFits(c.g) && ChannelFits(c.b) && ChannelFits(c.a);
    });
}

std::vector<PackedVertex> PackedVertex::FromInterleaved(const std::vector<float>& vertices, std::size_t floatsPerVertex) {
    std::vector<PackedVertex> packed;
    // The layout reads floats 0 to 11 of each vertex; a smaller stride would run into the next
    // one, and zero would divide by zero below.
    if (floatsPerVertex < 12) return packed;
    // The division drops an incomplete last vertex: 30 floats at a stride of 12 make 2 vertices.
    // With a wider stride the extra floats are skipped.
    packed.resize(vertices.size() / floatsPerVertex);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const float* v = &vertices[i * floatsPerVertex];
        PackedVertex& out = packed[i];
        std::copy(v, v + 3, out.position);
        out.normal = PackNormal({v[3], v[4], v[5]});
        std::copy(v + 6, v + 8, out.uv);
        PackColor({v[8], v[9], v[10], v[11]}, out.color);
    }
    return packed;
}

bool PackedVertex::InterleavedColorsFit(const std::vector<float>& vertices, std::size_t floatsPerVertex) {
    if (floatsPerVertex < 12) return false;
    for (std::size_t v = 0; v + floatsPerVertex <= vertices.size(); v += floatsPerVertex) {
        for (std::size_t c = 8; c < 12; ++c) {
            if (!ChannelFits(vertices[v + c])) return false;
        }
    }
    return true;
}

}  // namespace engine
