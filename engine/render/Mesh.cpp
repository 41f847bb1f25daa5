/*
 * Builds triangle meshes from built-in shape names, JSON descriptions and model references, and
 * shares the results so that equal names or paths give the same object. A scene field enters
 * through Decode at the end, which tries a primitive name, then a model reference, then a JSON
 * mesh file; LoadAsset passes a file's content to FromJson, which reads plain arrays or hands over
 * to Strip or Terrain. The vertex and index arrays are filled directly, so bounds and version
 * follow only when RecalculateBounds runs after the positions are in place. The builders throw
 * std::runtime_error on bad input, and the loading code around them adds the file name or turns
 * the fault into a report.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends four vertices of its own for each quad, so neighbouring faces share no vertex and keep
// hard edges. The corners must run counter-clockwise as seen from the side the normal points to;
// the normal is stored as given and not checked against that order.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Taken before the corners are appended, so it is the index of corner a. For a box's second
    // face it is 4, and the indices become 4, 5, 6, 4, 6, 7.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Six separate quads give 24 vertices and 36 indices, spanning -0.5 to 0.5 on each axis.
std::shared_ptr<Mesh> MakeBox() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    AddQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(*m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(*m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(*m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A 10 x 10 plane in x-z facing up, as the editor's plane.
std::shared_ptr<Mesh> MakePlane() {
    auto m = std::make_shared<Mesh>();
    AddQuad(*m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
    return m;
}

// A 1 x 1 quad in x-y facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    // The corners start at +x and run towards -x, which is counter-clockwise when seen from -z;
    // starting at -x would turn the quad's front to +z.
    AddQuad(*m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

// A unit wedge rising from z = -0.5 (height 0) to z = 0.5 (height 1).
std::shared_ptr<Mesh> MakeRamp() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    // Perpendicular to the slope, which rises as much in y as it runs in z, so the normal leans
    // equally up and towards -z.
    Vec3 slope = glm::normalize(Vec3{0, 1, -1});
    AddQuad(*m, {-h, h, h}, {h, h, h}, {h, -h, -h}, {-h, -h, -h}, slope);
    AddQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    AddQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    // The two triangular ends use the same three corners in the same order, which is
    // counter-clockwise only when seen from -x.
    for (float x : {-h, h}) {
        auto base = static_cast<std::uint32_t>(m->positions.size());
        Vec3 n{x < 0 ? -1.0f : 1.0f, 0, 0};
        for (Vec3 p : {Vec3{x, -h, -h}, Vec3{x, -h, h}, Vec3{x, h, h}}) {
            m->positions.push_back(p);
            m->normals.push_back(n);
        }
        m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {1, 1}});
        // The end at +x swaps its last two indices so that its front also faces outwards.
        if (x < 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
        else m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
    }
    return m;
}

// A cylinder of diameter 1 and height 2 around y, as the editor's.
std::shared_ptr<Mesh> MakeCylinder() {
    auto m = std::make_shared<Mesh>();
    const int sides = 24;
    // Runs to i == sides inclusive: the last column repeats the first one's place but has u = 1
    // instead of 0. Sharing one column would squeeze the whole texture backwards into the last
    // side.
    for (int i = 0; i <= sides; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / sides;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        m->positions.push_back(n * 0.5f + Vec3{0, -1, 0});
        m->positions.push_back(n * 0.5f + Vec3{0, 1, 0});
        m->normals.insert(m->normals.end(), {n, n});
        float u = static_cast<float>(i) / sides;
        m->uvs.insert(m->uvs.end(), {{u, 0}, {u, 1}});
    }
    for (std::uint32_t i = 0; i < sides; ++i) {
        // Each column holds a bottom vertex and then a top one, so column i starts at 2 * i. For i
        // = 1 the side uses 2 and 3 with the next column's 4 and 5.
        std::uint32_t b = i * 2;
        m->indices.insert(m->indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    // The caps get a rim of their own because their normals point along y while the wall's point
    // outwards; shared vertices would shade the edge as if it were round.
    for (float y : {-1.0f, 1.0f}) {
        auto center = static_cast<std::uint32_t>(m->positions.size());
        Vec3 n{0, y, 0};
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= sides; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / sides;
            m->positions.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (std::uint32_t i = 0; i < sides; ++i) {
            // The rim starts at center + 1. Seen from above, growing angles run clockwise, so the
            // top cap takes its rim vertices in reverse order to face up and the bottom cap takes
            // them forwards to face down.
            if (y > 0) m->indices.insert(m->indices.end(), {center, center + i + 2, center + i + 1});
            else m->indices.insert(m->indices.end(), {center, center + i + 1, center + i + 2});
        }
    }
    return m;
}

// A sphere of diameter 1.
std::shared_ptr<Mesh> MakeSphere() {
    auto m = std::make_shared<Mesh>();
    const int rings = 12, segments = 24;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float phi = kPi * v;
        // As with the cylinder, the column at u = 1 repeats the one at u = 0. A ring therefore has
        // 25 vertices, and the sphere 13 * 25 = 325.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = 2 * kPi * u;
            // The minus sign puts ring 0 at the bottom pole, so v grows upwards. The vector has
            // length 1 and serves as the normal; half of it is the position.
            Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            m->positions.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uvs.push_back({u, v});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The vertex b lies one ring above a: for r = 1, s = 2, a is 27 and b is 52. In the
            // first and last ring one triangle of each pair has no area, because a pole's vertices
            // all share one place.
            auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            auto b = a + segments + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return m;
}

// Reads a flat list of numbers and throws on the first other value; `what` opens the message so
// the author of the file can find the list. An empty list is accepted.
std::vector<float> Numbers(const Json& j, const char* what) {
    if (!j.is_array()) throw std::runtime_error(std::string(what) + ": expected a list of numbers");
    std::vector<float> out;
    out.reserve(j.size());
    for (const auto& v : j) {
        if (!v.is_number()) throw std::runtime_error(std::string(what) + ": expected numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

Vec3 Point(const Json& j) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        throw std::runtime_error("strip points: expected [x, y, z]");
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

// Returns the axis-aligned box around the moved box without visiting its eight corners. The centre
// is transformed as a point, and each matrix column adds its absolute values times the half size
// on that axis. Half sizes (1, 2, 3) turned 90 degrees about y give (3, 2, 1). The matrix must be
// affine, since w is dropped.
Bounds Bounds::Transformed(const Mat4& matrix) const {
    Vec3 center = Vec3(matrix * Vec4(Center(), 1));
    Vec3 half = (max - min) * 0.5f;
    Vec3 extent{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        // Without abs a rotation or mirroring with negative entries would shrink the extent or
        // turn it inside out.
        extent += glm::abs(Vec3(matrix[axis])) * half[axis];
    }
    return {center - extent, center + extent};
}

void Bounds::Encapsulate(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

// Makes a shape on first use and returns that same object afterwards, so a change to it shows
// wherever the name is used. An unknown name gives nullptr and is not remembered; Decode relies on
// that to go on to files. "Box" and "Cube" have equal geometry but are two objects.
std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> primitives;
    if (auto it = primitives.find(name); it != primitives.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "Box" || name == "Cube") mesh = MakeBox();
    else if (name == "Plane") mesh = MakePlane();
    else if (name == "Quad") mesh = MakeQuad();
    else if (name == "Ramp") mesh = MakeRamp();
    else if (name == "Cylinder") mesh = MakeCylinder();
    else if (name == "Sphere") mesh = MakeSphere();
    else return nullptr;
    mesh->SetAssetName(std::string(name));
    // The shape makers only fill the arrays, so the bounds are worked out here before the mesh is
    // shared.
    mesh->RecalculateBounds();
    primitives.emplace(std::string(name), mesh);
    return mesh;
}

namespace {

// Holds strong references, so a mesh file stays loaded for the rest of the run even when nothing
// draws it. Keys are compared as plain text: two spellings of one path are two entries.
std::map<std::string, std::shared_ptr<Mesh>>& FileCache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

}  // namespace

// Looks only at which keys are present; whether their values make a mesh is decided in FromJson.
bool Mesh::IsMeshDocument(const Json& document) {
    return document.is_object() &&
           (document.contains("positions") || document.contains("strip") || document.contains("terrain"));
}

// Lets a mesh read elsewhere stand in for its file, so LoadAsset finds it and does not open the
// path. A path already in the cache keeps its first mesh, as emplace does not overwrite.
void Mesh::AddToCache(const std::string& absolutePath, std::shared_ptr<Mesh> mesh) {
    FileCache().emplace(absolutePath, std::move(mesh));
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& absolutePath) {
    auto& cache = FileCache();
    if (auto it = cache.find(absolutePath); it != cache.end()) return it->second;
    std::ifstream in(absolutePath);
    if (!in) throw std::runtime_error("no mesh file " + absolutePath);
    // The last argument turns parse exceptions off; a syntax error yields a discarded value,
    // tested next.
    Json description = Json::parse(in, nullptr, false);
    if (description.is_discarded()) throw std::runtime_error("mesh file " + absolutePath + " is not valid JSON");
    try {
        auto mesh = FromJson(description);
        // Stored only after FromJson succeeded, so a file that failed is read again on the next
        // request.
        cache[absolutePath] = mesh;
        return mesh;
    } catch (const std::exception& e) {
        throw std::runtime_error("mesh file " + absolutePath + ": " + e.what());
    }
}

// A "strip" wins over a "terrain", and either wins over plain arrays, whose keys are then ignored.
// The plain form takes flat lists: three numbers a position or normal, two a uv, four a colour.
// Lists left out count as empty.
std::shared_ptr<Mesh> Mesh::FromJson(const Json& d) {
    if (!d.is_object()) throw std::runtime_error("a mesh is an object");
    if (d.contains("strip")) {
        const Json& s = d["strip"];
        if (!s.is_object() || !s.contains("points") || !s["points"].is_array() || !s.contains("width") ||
            !s["width"].is_number()) {
            throw std::runtime_error("strip: expected {\"points\": [...], \"width\": w}");
        }
        std::vector<Vec3> points;
        for (const auto& p : s["points"]) points.push_back(Point(p));
        return Strip(points, s["width"].get<float>());
    }
    if (d.contains("terrain")) {
        const Json& t = d["terrain"];
        if (!t.is_object() || !t.contains("size") || !t.contains("heights") || !t["heights"].is_array()) {
            throw std::runtime_error("terrain: expected {\"size\": [w, d], \"heights\": [[...], ...]}");
        }
        std::vector<float> size = Numbers(t["size"], "terrain size");
        if (size.size() != 2) throw std::runtime_error("terrain size: expected [w, d]");
        std::vector<std::vector<float>> heights;
        for (const auto& row : t["heights"]) heights.push_back(Numbers(row, "terrain heights"));
        return Terrain({size[0], size[1]}, heights);
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<float> p = Numbers(d.value("positions", Json::array()), "positions");
    std::vector<float> n = Numbers(d.value("normals", Json::array()), "normals");
    std::vector<float> uv = Numbers(d.value("uvs", Json::array()), "uvs");
    std::vector<float> colors = Numbers(d.value("colors", Json::array()), "colors");
    // A remainder means the last vertex is incomplete; seven position numbers, for example, are
    // two points and one number left over.
    if (p.size() % 3 || n.size() % 3 || uv.size() % 2 || colors.size() % 4) {
        throw std::runtime_error("positions, normals, uvs or colors are cut short");
    }
    mesh->positions.reserve(p.size() / 3);
    mesh->normals.reserve(n.size() / 3);
    mesh->uvs.reserve(uv.size() / 2);
    mesh->colors.reserve(colors.size() / 4);
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) mesh->positions.push_back({p[i], p[i + 1], p[i + 2]});
    for (std::size_t i = 0; i + 2 < n.size(); i += 3) mesh->normals.push_back({n[i], n[i + 1], n[i + 2]});
    for (std::size_t i = 0; i + 1 < uv.size(); i += 2) mesh->uvs.push_back({uv[i], uv[i + 1]});
    for (std::size_t i = 0; i + 3 < colors.size(); i += 4) {
        mesh->colors.push_back({colors[i], colors[i + 1], colors[i + 2], colors[i + 3]});
    }
    const Json& indices = d.value("indices", Json::array());
    if (!indices.is_array()) throw std::runtime_error("indices: expected a list");
    mesh->indices.reserve(indices.size());
    for (const auto& i : indices) {
        // Refuses negative numbers and fractions, including a whole value written as 2.0.
        if (!i.is_number_unsigned()) throw std::runtime_error("indices: expected whole numbers");
        mesh->indices.push_back(i.get<std::uint32_t>());
    }
    if (mesh->uvs.empty()) mesh->uvs.assign(mesh->positions.size(), {0, 0});
    // Runs before Validate, so the indices may still be out of range here; RecalculateNormals
    // skips such triangles, and Validate then reports the bad index.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->Validate();
    mesh->RecalculateBounds();
    return mesh;
}

// Lays a level ribbon along the points, two vertices for each point and two triangles for each
// gap. Points (0, 0, 0) and (0, 0, 4) with width 2 give corners at x = -1 and x = 1, and v runs
// from 0 to 2.
std::shared_ptr<Mesh> Mesh::Strip(const std::vector<Vec3>& points, float width) {
    if (points.size() < 2) throw std::runtime_error("a strip needs at least two points");
    // Written as a negation so that NaN is refused too.
    if (!(width > 0)) throw std::runtime_error("a strip needs a positive width");
    auto m = std::make_shared<Mesh>();
    m->positions.reserve(points.size() * 2);
    m->normals.reserve(points.size() * 2);
    m->uvs.reserve(points.size() * 2);
    m->indices.reserve((points.size() - 1) * 6);
    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The end points take the direction of their only segment. A point between two others
        // takes the line from its predecessor to its successor, so both segments meet at one
        // shared edge.
        Vec3 dir = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        if (i > 0 && i + 1 < points.size()) dir = points[i + 1] - points[i - 1];
        // Dropping the height keeps the ribbon level across its width on a slope. Nothing is left
        // of a vertical or zero step, which normalize could not handle, so it falls back to +z.
        dir.y = 0;
        if (glm::length(dir) < 1e-6f) dir = {0, 0, 1};
        dir = glm::normalize(dir);
        Vec3 side{dir.z, 0, -dir.x};
        if (i > 0) along += glm::length(points[i] - points[i - 1]);
        m->positions.push_back(points[i] - side * (width * 0.5f));
        m->positions.push_back(points[i] + side * (width * 0.5f));
        m->normals.insert(m->normals.end(), {{0, 1, 0}, {0, 1, 0}});
        // Distance divided by width keeps the texture's proportions: v grows by 1 for each stretch
        // as long as the strip is wide. The distance includes climbs, unlike the flattened
        // direction.
        m->uvs.insert(m->uvs.end(), {{0, along / width}, {1, along / width}});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        std::uint32_t b = i * 2;
        m->indices.insert(m->indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    m->RecalculateBounds();
    return m;
}

// Builds a height grid centred on the origin: a row's entries run along x, the rows along z, and
// heights are used as y unscaled. With size.x = 10 and three columns, x is -5, 0 and 5.
std::shared_ptr<Mesh> Mesh::Terrain(Vec2 size, const std::vector<std::vector<float>>& heights) {
    if (heights.size() < 2 || heights[0].size() < 2) throw std::runtime_error("a terrain needs at least 2 x 2 heights");
    const std::size_t rows = heights.size(), cols = heights[0].size();
    // The grid takes its column count from the first row, so a shorter row would be read past its
    // end.
    for (const auto& row : heights) {
        if (row.size() != cols) throw std::runtime_error("terrain rows differ in length");
    }
    auto m = std::make_shared<Mesh>();
    // Room for exactly what is made: a growing array may hold twice what it needs, for good.
    m->positions.reserve(rows * cols);
    m->normals.reserve(rows * cols);
    m->uvs.reserve(rows * cols);
    m->indices.reserve((rows - 1) * (cols - 1) * 6);
    auto at = [&](std::size_t r, std::size_t c) {
        return Vec3{size.x * (static_cast<float>(c) / static_cast<float>(cols - 1) - 0.5f), heights[r][c],
                    size.y * (static_cast<float>(r) / static_cast<float>(rows - 1) - 0.5f)};
    };
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            m->positions.push_back(at(r, c));
            // The slope is taken between the neighbours on both sides; at the border the index is
            // clamped, so the point itself replaces the missing neighbour.
            Vec3 dx = at(r, std::min(c + 1, cols - 1)) - at(r, c > 0 ? c - 1 : 0);
            Vec3 dz = at(std::min(r + 1, rows - 1), c) - at(r > 0 ? r - 1 : 0, c);
            // The order matters: z crossed with x points up, x crossed with z would point down.
            m->normals.push_back(glm::normalize(glm::cross(dz, dx)));
            // One uv unit for each grid cell, so the texture's density follows the number of
            // heights, not the size.
            m->uvs.push_back({static_cast<float>(c), static_cast<float>(r)});
        }
    }
    for (std::size_t r = 0; r + 1 < rows; ++r) {
        for (std::size_t c = 0; c + 1 < cols; ++c) {
            // In a grid three columns wide the first cell has a = 0 and b = 3, giving the
            // triangles 0, 3, 1 and 1, 3, 4, both facing up.
            auto a = static_cast<std::uint32_t>(r * cols + c);
            auto b = static_cast<std::uint32_t>((r + 1) * cols + c);
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    m->RecalculateBounds();
    return m;
}

std::uint64_t Mesh::NextVersion() {
    // Models may be read on a loading thread while the main thread makes meshes.
    static std::atomic<std::uint64_t> next = 0;
    // Counts before returning, so the first version handed out is 1 and 0 stays free.
    return ++next;
}

// The version is left out on purpose of the copied members: the copy is a separate mesh and must
// not pass for the source in anything keyed by version.
Mesh::Mesh(const Mesh& other)
    : Asset(other), positions(other.positions), normals(other.normals), uvs(other.uvs), colors(other.colors),
      indices(other.indices),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    Asset::operator=(other);
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colors = other.colors;
    indices = other.indices;
    bounds_ = other.bounds_;
    // The contents were replaced, so whatever was derived under the old version has to be seen as
    // out of date. Self-assignment returns earlier and keeps the version.
    version_ = NextVersion();
    return *this;
}

// Call this after changing the arrays directly: besides the box it takes a new version, which is
// the only sign of the change others get. Without positions the box goes back to its default.
void Mesh::RecalculateBounds() {
    version_ = NextVersion();
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex; starting from zero would stretch the box to the origin for a mesh
    // that lies away from it.
    bounds_ = {positions[0], positions[0]};
    for (const Vec3& p : positions) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

// Sums the face normals at each vertex and normalizes the sums, so vertices shared by several
// triangles are shaded smoothly. Existing normals are discarded.
void Mesh::RecalculateNormals() {
    version_ = NextVersion();
    normals.assign(positions.size(), Vec3{0, 0, 0});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalized: its length is twice the triangle's area, so a triangle of area 3
        // weighs three times as much as one of area 1.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has a zero sum and gets an upward
    // normal instead of NaN.
    for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3{0, 1, 0};
}

// Throws on the first broken rule: a normal and a uv for each position, colours for each or none
// at all, whole triangles, and indices within the vertices. An empty mesh passes.
void Mesh::Validate() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size()) {
        throw std::runtime_error("positions, normals and uvs differ in count");
    }
    if (!colors.empty() && colors.size() != positions.size()) {
        throw std::runtime_error("colours and positions differ in count");
    }
    if (indices.size() % 3) throw std::runtime_error("the index count is not a multiple of 3");
    for (std::uint32_t i : indices) {
        if (i >= positions.size()) throw std::runtime_error("index " + std::to_string(i) + " is past the last vertex");
    }
}

namespace {

// True when `mesh` already carries the name of a reference to `file` other than `reference`:
// the whole model ("file.glb") against one of its nodes ("file.glb#Node").
bool NamedByOtherReference(const Mesh& mesh, const std::string& reference, const std::string& file) {
    const std::string& name = mesh.AssetName();
    if (name == reference) return false;
    std::string namedFile, namedPart;
    if (!SplitModelReference(name, namedFile, namedPart) || namedFile != file) return false;
    // With the name "a.glb", the reference "a.glb#Wheel" gives true, and so does the reverse. Two
    // nodes of one file give false.
    const bool wholeNow = reference == file;
    return wholeNow != namedPart.empty();
}

// The copy of a shared model mesh that one reference draws, the same for every object that
// names it (so they still draw as one instanced mesh), kept while something draws it.
std::shared_ptr<Mesh> CopyForReference(const std::shared_ptr<Mesh>& mesh, const std::string& reference) {
    static std::mutex lock;
    // The version in the key tells source meshes apart and gives a changed source a fresh copy.
    // Weak pointers keep the map from holding copies alive; dead entries are cleared on each call.
    static std::map<std::pair<std::uint64_t, std::string>, std::weak_ptr<Mesh>> copies;
    const std::lock_guard<std::mutex> guard(lock);
    std::erase_if(copies, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = copies[{mesh->version(), reference}];
    auto copy = slot.lock();
    if (!copy) {
        copy = std::make_shared<Mesh>(*mesh);
        slot = copy;
    }
    return copy;
}

// A model that does not load leaves the object without a mesh and says so in one line: the rest
// of the scene still loads and plays.
std::shared_ptr<Mesh> ModelMesh(const std::string& reference, const std::string& file, const std::string& node,
                                LoadContext& ctx) {
    try {
        auto model = Model::LoadAsset(ctx.AssetPath(file));
        std::shared_ptr<Mesh> mesh;
        if (node.empty()) {
            mesh = model->Merged();
        } else if (const Model::Node* found = model->FindNode(node)) {
            mesh = found->mesh;
            if (!mesh) Log::Error("model " + file + ": node " + node + " has no mesh");
        } else {
            Log::Error("model " + file + " has no node " + node);
        }
        if (!mesh) return nullptr;
        // A model of one mesh shares it between the whole model and its node: each name gets a
        // mesh of its own once both are used, so each object keeps the name it was given.
        if (NamedByOtherReference(*mesh, reference, file)) mesh = CopyForReference(mesh, reference);
        mesh->SetAssetName(reference);
        return mesh;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

// Null clears the field. A wrong type or a failing mesh file is reported through ctx and leaves
// the old value, while a failing model sets the field to null.
void FieldCodec<std::shared_ptr<Mesh>, void>::Decode(std::shared_ptr<Mesh>& mesh, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        mesh.reset();
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a primitive name, a mesh path or null");
        return;
    }
    const std::string name = j.get<std::string>();
    // Primitive names come first, so a mesh file called just "Box" cannot be reached by that name.
    if (auto primitive = Mesh::Primitive(name)) {
        mesh = primitive;
        return;
    }
    std::string file, node;
    if (SplitModelReference(name, file, node)) {
        mesh = ModelMesh(name, file, node, ctx);
        return;
    }
    try {
        mesh = Mesh::LoadAsset(ctx.AssetPath(name));
        // Names the mesh by the path as the scene wrote it, not by the absolute path used for the
        // cache.
        mesh->SetAssetName(name);
    } catch (const std::exception& e) {
        ctx.Error(e.what());
    }
}

}  // namespace engine
