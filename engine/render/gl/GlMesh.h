#pragma once

// A mesh's buffers on the GPU; nothing outside gl/ includes this.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

// A mesh on the GPU: position, normal, uv and colour interleaved, packed (PackedVertex) when
// its colours fit in bytes and as floats otherwise; 16-bit indices when it has few enough
// vertices, 32-bit ones else.
struct GlRenderer::GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    unsigned indexType = 0;        // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    std::size_t indexBytes = 4;    // of one index
    std::uint64_t version = 0;     // of the Mesh it was uploaded from
    long lastFrame = 0;            // when it was last drawn
    std::size_t bytes = 0;         // of its buffers

    // Uploads a mesh in its own space; it draws with per-instance matrices.
    void Upload(const Mesh& mesh);
    // Uploads merged geometry (Mesh::kVertexFloats a vertex); `instanced` as above, else it draws with
    // whatever constant matrices are set (identity for world-space geometry).
    void Upload(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices, bool instanced);
    // Uploads only the positions of merged geometry, for passes that read nothing else (the
    // shadow map's depth): a quarter of the vertex bytes.
    void UploadPositions(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);
    void Release();
    // The byte offset of index `first` in the index buffer.
    std::size_t IndexOffset(std::uint32_t first) const { return static_cast<std::size_t>(first) * indexBytes; }

private:
    // Makes the vertex array and its buffers if need be, binds them and fills both buffers;
    // the indices go as 16-bit ones when every one of them fits.
    void Fill(const void* vertices, std::size_t vertexBytes, const std::vector<std::uint32_t>& indices,
              std::size_t vertexCount);
    // Points the bound vertex array's attributes at the bound buffer's vertices.
    static void PointAttributes(bool packed, bool instanced);
};
using GpuMesh = GlRenderer::GpuMesh;

}  // namespace engine
