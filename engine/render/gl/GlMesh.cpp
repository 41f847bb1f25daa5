/*
 * Turns mesh data into a vertex array with a vertex and an index buffer, in one of three layouts:
 * packed, all floats, or positions only. Each upload prepares its vertices, has Fill create or
 * reuse the GL objects and load them, then describes the layout to GL. That order matters: Fill
 * leaves the vertex array and vertex buffer bound, and the attribute calls act on those bindings.
 * The vertex array is unbound at the end of every upload. Uploading again into the same GpuMesh
 * replaces its contents and keeps its GL names.
 */
#include "engine/render/gl/GlMesh.h"

#include <epoxy/gl.h>

#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/render/PackedVertex.h"
#include "engine/render/gl/GlDriverClock.h"
#include "engine/render/gl/GlRendererParts.h"

namespace engine {
namespace {

// Whole triangles only, and none that names a vertex the mesh does not have.
std::vector<std::uint32_t> CheckedIndices(const Mesh& mesh) {
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Integer division drops an unfinished triangle: 8 indices give 8 / 3 * 3 = 6, so the last two
    // are ignored.
    const std::size_t whole = mesh.indices.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const std::uint32_t* t = &mesh.indices[i];
        if (t[0] < mesh.positions.size() && t[1] < mesh.positions.size() && t[2] < mesh.positions.size()) {
            indices.insert(indices.end(), t, t + 3);
        }
    }
    return indices;
}

// A position bit for bit, to find the corners that share one.
struct PositionBits {
    std::uint32_t x = 0, y = 0, z = 0;
    // Comparing bits keeps equality and hash in step: 0.0 and -0.0 count as different places,
    // while a NaN matches another with the same bits.
    static PositionBits Of(const float* p) {
        PositionBits bits;
        std::memcpy(&bits.x, p, sizeof bits.x);
        std::memcpy(&bits.y, p + 1, sizeof bits.y);
        std::memcpy(&bits.z, p + 2, sizeof bits.z);
        return bits;
    }
    friend bool operator==(const PositionBits&, const PositionBits&) = default;
};

// Collisions cost only time, since the map still compares all three coordinates.
struct PositionBitsHash {
    std::size_t operator()(const PositionBits& p) const {
        return (static_cast<std::size_t>(p.x) * 73856093u) ^ (static_cast<std::size_t>(p.y) * 19349663u) ^
               (static_cast<std::size_t>(p.z) * 83492791u);
    }
};

std::vector<PackedVertex> PackedVerticesOf(const Mesh& mesh) {
    std::vector<PackedVertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = vertices[i];
        const Vec3& p = mesh.positions[i];
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        v.normal = PackedVertex::PackNormal(i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0});
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        PackedVertex::PackColor(mesh.ColorAt(i), v.color);
    }
    return vertices;
}

// Writes twelve floats a vertex; the order must match the float offsets 0, 3, 6 and 8 in
// PointAttributes. A missing normal points up and a missing uv is zero, as in the packed form.
std::vector<float> FloatVerticesOf(const Mesh& mesh) {
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * Mesh::kVertexFloats);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        Vec4 c = mesh.ColorAt(i);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    return vertices;
}

}  // namespace

void GpuMesh::Upload(const Mesh& mesh) {
    const std::vector<std::uint32_t> indices = CheckedIndices(mesh);
    const bool packed = PackedVertex::ColorsFit(mesh.colors);
    if (packed) {
        const auto vertices = PackedVerticesOf(mesh);
        Fill(vertices.data(), vertices.size() * sizeof(PackedVertex), indices, vertices.size());
    } else {
        const auto vertices = FloatVerticesOf(mesh);
        Fill(vertices.data(), vertices.size() * sizeof(float), indices, mesh.positions.size());
    }
    PointAttributes(packed, true);
    // GlRenderer::MeshFor compares this with the mesh's current version and uploads again when
    // they differ.
    version = mesh.version();
}

void GpuMesh::Fill(const void* vertices, std::size_t vertexBytes, const std::vector<std::uint32_t>& indices,
                   std::size_t vertexCount) {
    // A zero vao means no GL objects exist yet; otherwise the three names are reused and only
    // their contents change.
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    // The vertex array goes first because it records the element buffer binding; binding ebo
    // before it would attach the indices to whichever array was bound earlier.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GlDriverClock::Scope driver;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    // Every index is below the vertex count (the callers checked), so that count decides.
    const bool shortIndices = vertexCount <= std::numeric_limits<std::uint16_t>::max() + std::size_t{1};
    // 65,536 vertices have 65,535 as their highest index, which still fits in 16 bits; one vertex
    // more switches to 32-bit indices.
    if (shortIndices) {
        const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                     narrow.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    indexBytes = shortIndices ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    indexCount = static_cast<int>(indices.size());
    // For 36 short indices this adds 72 bytes to the vertex bytes. ForgetUnusedMeshes sums these
    // sizes to decide whether to give heap memory back.
    bytes = vertexBytes + indices.size() * indexBytes;
}

// glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// this must directly follow Fill. The attribute numbers are the same for both layouts, which lets
// one shader read either.
void GpuMesh::PointAttributes(bool packed, bool instanced) {
    if (packed) {
        const GLsizei stride = sizeof(PackedVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, position)));
        // GL takes this packed format only with four components, though the float layout supplies
        // three. Normalising maps the integers back to the range -1 to 1.
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    } else {
        const GLsizei stride = Mesh::kVertexFloats * sizeof(float);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(8 * sizeof(float)));
    }
    for (unsigned a : {0u, 1u, 2u, kColorAttribute}) glEnableVertexAttribArray(a);
    // Covers four model columns and three normal matrix columns. With a divisor of 1 they advance
    // once per instance, and DrawInstances points them into the instance buffer before drawing.
    // When disabled, they read the constant values set by UseIdentityInstance.
    for (unsigned a = kModelAttribute; a < kNormalMatrixAttribute + 3; ++a) {
        if (instanced) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        } else {
            glDisableVertexAttribArray(a);
        }
    }
    // Unbinding keeps a later element buffer bind from changing this mesh's vertex array.
    glBindVertexArray(0);
}

// Unlike the Mesh overload, this passes the indices on as given, so the caller must keep them
// below the vertex count. It leaves version alone.
void GpuMesh::Upload(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices, bool instanced) {
    const std::size_t vertexCount = vertices.size() / Mesh::kVertexFloats;
    const bool packed = PackedVertex::InterleavedColorsFit(vertices, Mesh::kVertexFloats);
    if (packed) {
        const auto narrow = PackedVertex::FromInterleaved(vertices, Mesh::kVertexFloats);
        Fill(narrow.data(), narrow.size() * sizeof(PackedVertex), indices, vertexCount);
    } else {
        Fill(vertices.data(), vertices.size() * sizeof(float), indices, vertexCount);
    }
    PointAttributes(packed, instanced);
}

void GpuMesh::UploadPositions(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    // Corners at the same place are one vertex here: a flat-shaded part splits them for its
    // normals and colours, which depth does not read. The triangles keep their corners and
    // order, so the depth drawn is the same.
    const std::size_t count = vertices.size() / Mesh::kVertexFloats;
    std::unordered_map<PositionBits, std::uint32_t, PositionBitsHash> seen;
    seen.reserve(count);
    std::vector<std::uint32_t> vertexOf(count);
    std::vector<float> positions;
    positions.reserve(count * 3);
    for (std::size_t v = 0; v < count; ++v) {
        const float* p = &vertices[v * Mesh::kVertexFloats];
        const auto next = static_cast<std::uint32_t>(positions.size() / 3);
        // try_emplace keeps the first entry for a place, so later corners there get its index.
        // Corners A, B, A store two positions and give vertexOf 0, 1, 0.
        const auto [at, added] = seen.try_emplace(PositionBits::Of(p), next);
        if (added) positions.insert(positions.end(), p, p + 3);
        vertexOf[v] = at->second;
    }
    std::vector<std::uint32_t> welded;
    welded.reserve(indices.size());
    // An index beyond the corners becomes 0 instead of being dropped: DrawCasterCells finds its
    // ranges by the merged mesh's own firstIndex and indexCount, so the list must keep its length
    // and order.
    for (std::uint32_t index : indices) welded.push_back(index < count ? vertexOf[index] : 0);
    Fill(positions.data(), positions.size() * sizeof(float), welded, positions.size() / 3);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // The buffer now holds three floats a vertex, so attributes left enabled by an earlier upload
    // would read the wrong data.
    for (unsigned a = 1; a < kNormalMatrixAttribute + 3; ++a) glDisableVertexAttribArray(a);
    glBindVertexArray(0);
}

// GpuMesh has no destructor that frees its GL objects, so the owner calls this before dropping it,
// with the context current. Zeroing the names makes a second call harmless and lets a later upload
// create new objects.
void GpuMesh::Release() {
    bytes = 0;
    if (!vao) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    vao = vbo = ebo = 0;
}

}  // namespace engine
