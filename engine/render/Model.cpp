/*
 * Turns the bytes of a binary glTF file into a Model and answers questions about the result.
 * LoadAsset looks in a cache keyed by path, reads the file on a miss and hands the bytes to
 * FromBytes, where tinygltf parses them and ModelReader converts the parsed document. Materials
 * and meshes are converted before the node tree, because nodes pick up their meshes by file index.
 * Faults found on the way are thrown as std::runtime_error, and LoadAsset adds the path to the
 * message. The finished Model owns its data, and its merged mesh is built on first request and
 * then kept.
 */
#include "engine/render/Model.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>

#include <tiny_gltf.h>

namespace engine {

namespace {

// Being noreturn, it lets a check stand alone on one line: the code after it can rely on the
// condition having held.
[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

// Zero stands for a type not listed here; View multiplies it into the element size and refuses the
// accessor when the product is zero.
std::size_t ComponentBytes(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Matrix types fall to zero as well, so View refuses them by the same test on the element size.
std::size_t ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        default: return 0;
    }
}

// The bytes of one accessor, checked against its buffer view and buffer: element i starts at
// data + i * stride and holds `components` values of `componentBytes` each.
struct AccessorView {
    // Points into the parsed document's buffer, so a view must not outlive that document. Null
    // means the primitive lacks the attribute; AppendPrimitive tests for it before reading.
    const unsigned char* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next, which is more than the element
    // size when attributes are interleaved.
    std::size_t stride = 0;
    std::size_t components = 0;
    int componentType = 0;
    bool normalized = false;

    // Returns component c of element i as a float (normalised integers map to 0..1).
    float Float(std::size_t i, std::size_t c) const {
        // With float components and a stride of 24, component 1 of element 2 is at byte 2 * 24 + 1
        // * 4 = 52. Neither i nor c is checked here: View proves the range for i < count, and
        // Expect limits the components.
        const unsigned char* at = data + i * stride + c * ComponentBytes(componentType);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied rather than read through a cast pointer, since the offsets in the file
                // need not leave the address aligned for a float.
                std::memcpy(&v, at, sizeof v);
                return v;
            }
            // A normalised byte of 51 becomes 0.2 and 255 becomes 1; without the flag, 51 stays
            // 51.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *at / 255.0f : *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, at, sizeof v);
                return normalized ? v / 65535.0f : v;
            }
            // Signed and 32-bit integers end here. Expect refuses them before any attribute is
            // read, so a type added there needs a case here too.
            default: return 0;
        }
    }

    // Reads element i as a vertex index, widened to 32 bits. The default branch takes four bytes
    // whatever the type, so it depends on AppendIndices having turned away floats and signed
    // integers first.
    std::uint32_t Index(std::size_t i) const {
        const unsigned char* at = data + i * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, at, sizeof v);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, at, sizeof v);
                return v;
            }
        }
    }
};

// Refuses every file a model names outside itself: a .glb carries its own buffers, and a
// downloaded or damaged one must not make the game read other files.
bool RefuseExternalFile(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    // The text goes out through tinygltf's error string, and the output vector is left untouched.
    if (error) *error = "refused to read the outside file " + path;
    return false;
}

// Answers no for any path without looking at the disk.
bool RefuseFileExists(const std::string&, void*) { return false; }

// The path comes back as written, with no expansion of variables or home directories.
std::string KeepPath(const std::string& path, void*) { return path; }

// Images are not decoded: the look lives in vertex colours, and a texture a model might carry
// is not read from outside input.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True reports success, so a model that carries images still loads; false would make the
    // loader fail the whole file.
    return true;
}

// glTF colours are linear; the renderer works on display (sRGB) colours like every material.
Vec4 DisplayColor(Vec4 linear) {
    auto encode = [](float c) {
        // Clamped first, because std::pow of a negative number with a fractional exponent is NaN.
        c = c < 0 ? 0 : (c > 1 ? 1 : c);
        // The sRGB curve: a straight line near black and a power above it. Linear 0.002 becomes
        // about 0.026, and 0.5 becomes about 0.735.
        return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    };
    // Alpha is coverage, not light, so it passes through without the curve.
    return {encode(linear.r), encode(linear.g), encode(linear.b), linear.a};
}

}  // namespace

// Turns a parsed glTF document into a Model, checking every index and range on the way.
class ModelReader {
public:
    explicit ModelReader(const tinygltf::Model& gltf) : gltf_(gltf) {}

    // Converts meshes by file index before walking the nodes, so two nodes that name the same glTF
    // mesh share one Mesh object. A mesh no node uses is converted too, and a fault in it still
    // refuses the file.
    std::shared_ptr<Model> Read() {
        auto model = std::make_shared<Model>();
        ReadMaterials(*model);
        std::vector<std::shared_ptr<Mesh>> meshes(gltf_.meshes.size());
        for (std::size_t i = 0; i < gltf_.meshes.size(); ++i) meshes[i] = ReadMesh(gltf_.meshes[i]);
        std::vector<bool> visited(gltf_.nodes.size(), false);
        for (int root : Roots()) AddNode(*model, meshes, visited, root, -1, 0);
        return model;
    }

private:
    // Held by reference: the parsed document must live as long as the reader.
    const tinygltf::Model& gltf_;

    // Bounds the recursion in AddNode. Roots are at depth 0, so depth 64 is still accepted and 65
    // is refused.
    static constexpr int kMaxDepth = 64;

    void ReadMaterials(Model& model) {
        for (const auto& m : gltf_.materials) {
            // Materials keep the file's order. Just the BLEND mode becomes Transparent; the other
            // modes, including alpha-tested ones, get the Standard shader.
            auto material =
                std::make_shared<Material>(m.alphaMode == "BLEND" ? ShaderKind::Transparent : ShaderKind::Standard);
            const auto& factor = m.pbrMetallicRoughness.baseColorFactor;
            float alpha = factor.size() == 4 ? static_cast<float>(factor[3]) : 1.0f;
            // White, because AppendPrimitive has already multiplied the base colour into the
            // vertex colours; setting it here as well would tint the part twice.
            material->SetColor(Color{1, 1, 1, alpha});
            material->SetAssetName(m.name);
            model.materials_.push_back(std::move(material));
        }
    }

    // Gives the colour in linear light, so it has to be multiplied in before DisplayColor. A
    // negative index is tinygltf's mark for no material and yields white, which leaves the vertex
    // colours as they are.
    Vec4 BaseColor(int materialIndex) const {
        if (materialIndex < 0) return {1, 1, 1, 1};
        if (static_cast<std::size_t>(materialIndex) >= gltf_.materials.size()) {
            Fail("a primitive names material " + std::to_string(materialIndex) + ", past the last one");
        }
        const auto& factor = gltf_.materials[materialIndex].pbrMetallicRoughness.baseColorFactor;
        if (factor.size() != 4) return {1, 1, 1, 1};
        return {factor[0], factor[1], factor[2], factor[3]};
    }

    // Follows the chain from accessor to buffer view to buffer, checking each index before using
    // it. In the view it returns, every element below count lies inside both the buffer view and
    // the buffer, which is what lets Float and Index read without checks.
    AccessorView View(int index, const char* what) const {
        const std::string label = std::string(what) + " accessor " + std::to_string(index);
        if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) Fail(label + " does not exist");
        const auto& accessor = gltf_.accessors[index];
        // A sparse accessor keeps replacement values in a separate place, which a single pointer
        // and stride cannot describe.
        if (accessor.sparse.isSparse) Fail(label + " is sparse");
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= gltf_.bufferViews.size()) {
            Fail(label + " names no buffer view");
        }
        const auto& view = gltf_.bufferViews[accessor.bufferView];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size()) {
            Fail(label + ": its buffer view names no buffer");
        }
        const auto& buffer = gltf_.buffers[view.buffer].data;
        AccessorView out;
        out.components = ComponentCount(accessor.type);
        out.componentType = accessor.componentType;
        out.normalized = accessor.normalized;
        out.count = accessor.count;
        const std::size_t size = ComponentBytes(accessor.componentType) * out.components;
        if (size == 0) Fail(label + " has an unknown element type");
        // A stride of zero in the file means the elements are packed one after another.
        out.stride = view.byteStride ? view.byteStride : size;
        if (out.stride < size) Fail(label + ": its stride is shorter than an element");
        // The offset is compared first so that the subtraction cannot wrap below zero; adding
        // offset and length instead could overflow.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
            Fail(label + ": its buffer view runs past the end of its buffer");
        }
        // Must come before the range check, where count - 1 would wrap round for an empty
        // accessor.
        if (out.count == 0) Fail(label + " is empty");
        // Written to stay clear of overflow: offset + stride * (count - 1) + size <= length.
        const std::size_t length = view.byteLength;
        // For a length of 100, an offset of 4, a size of 12 and a stride of 24, (100 - 4 - 12) /
        // 24 = 3, so at most 4 elements fit: the last covers bytes 76 to 88, and a fifth would
        // start at 100.
        if (accessor.byteOffset > length || size > length - accessor.byteOffset ||
            (out.count - 1) > (length - accessor.byteOffset - size) / out.stride) {
            Fail(label + " runs past the end of its buffer view");
        }
        out.data = buffer.data() + view.byteOffset + accessor.byteOffset;
        return out;
    }

    // Checks that an attribute has one of the allowed component counts and a readable type.
    static void Expect(const AccessorView& view, std::size_t minComponents, std::size_t maxComponents,
                       bool allowNormalized, const char* what) {
        // Integers are taken only when marked as normalised, since Float would otherwise return
        // raw values such as 255 where 0 to 1 is meant.
        bool typeOk = view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                      (allowNormalized && view.normalized &&
                       (view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                        view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
        if (!typeOk || view.components < minComponents || view.components > maxComponents) {
            Fail(std::string(what) + " has a type this reader does not take");
        }
    }

    // Returns the accessor's index, or -1 when the primitive lacks the attribute.
    static int Attribute(const tinygltf::Primitive& primitive, const char* name) {
        auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    }

    // Appends one glTF primitive to the end of the mesh, so several primitives end up in one set
    // of arrays. Each vertex adds one entry to positions, normals, uvs and colours, which keeps
    // the four arrays in step.
    void AppendPrimitive(Mesh& mesh, const tinygltf::Primitive& primitive) const {
        // A mode of -1 means the file gave none, and glTF's default is triangles.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) Fail("a primitive is not triangles");
        const int positionIndex = Attribute(primitive, "POSITION");
        if (positionIndex < 0) Fail("a primitive has no positions");
        AccessorView positions = View(positionIndex, "position");
        Expect(positions, 3, 3, false, "the position accessor");
        const std::size_t count = positions.count;
        // Indices are 32 bits wide, so the joined vertex count has to fit before `first` is
        // narrowed below.
        if (mesh.positions.size() + count > std::numeric_limits<std::uint32_t>::max()) Fail("too many vertices");

        // Yields a view with null data for a missing attribute. One that is present must have as
        // many elements as the positions, because the loop below reads them all with the same i.
        // Normals must be floats; uvs and colours may also be normalised integers.
        auto optional = [&](const char* name, const char* what, std::size_t minC, std::size_t maxC) {
            int index = Attribute(primitive, name);
            if (index < 0) return AccessorView{};
            AccessorView view = View(index, what);
            Expect(view, minC, maxC, std::strcmp(name, "NORMAL") != 0, what);
            if (view.count != count) Fail(std::string(what) + " and the positions differ in count");
            return view;
        };
        AccessorView normals = optional("NORMAL", "normal", 3, 3);
        AccessorView uvs = optional("TEXCOORD_0", "uv", 2, 2);
        AccessorView colors = optional("COLOR_0", "colour", 3, 4);
        const Vec4 base = BaseColor(primitive.material);

        // What this primitive's own indices are shifted by: after a primitive of 24 vertices, the
        // next one's index 0 becomes 24.
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        // Exactly the room needed: a mesh grown by doubling keeps up to twice its bytes.
        mesh.positions.reserve(first + count);
        mesh.normals.reserve(first + count);
        mesh.uvs.reserve(first + count);
        mesh.colors.reserve(first + count);
        for (std::size_t i = 0; i < count; ++i) {
            // Mirroring x turns the file's right-handed space into the world's left-handed one.
            mesh.positions.push_back({-positions.Float(i, 0), positions.Float(i, 1), positions.Float(i, 2)});
            // The zero vector holds the place of a missing normal, and ReadMesh looks for it to
            // decide whether to compute normals.
            mesh.normals.push_back(normals.data ? Vec3{-normals.Float(i, 0), normals.Float(i, 1), normals.Float(i, 2)}
                                                : Vec3{0, 0, 0});
            mesh.uvs.push_back(uvs.data ? Vec2{uvs.Float(i, 0), uvs.Float(i, 1)} : Vec2{0, 0});
            Vec4 color{1, 1, 1, 1};
            if (colors.data) {
                color = {colors.Float(i, 0), colors.Float(i, 1), colors.Float(i, 2),
                         colors.components == 4 ? colors.Float(i, 3) : 1.0f};
            }
            // The product is taken in linear light and encoded afterwards, since the curve is not
            // linear and the other order would change the colour.
            mesh.colors.push_back(DisplayColor(color * base));
        }
        AppendIndices(mesh, primitive, first, count);
    }

    // Gathers and checks the primitive's indices in a list of their own, then adds them to the
    // mesh shifted by `first`. `count` is the primitive's vertex count, not the mesh's, so an
    // index cannot reach into a neighbouring primitive.
    void AppendIndices(Mesh& mesh, const tinygltf::Primitive& primitive, std::uint32_t first, std::size_t count) const {
        std::vector<std::uint32_t> local;
        if (primitive.indices >= 0) {
            AccessorView indices = View(primitive.indices, "index");
            // The refused types have sizes Index would misread: a float's bits, for one, would
            // pass as a huge integer.
            bool typeOk = indices.components == 1 && indices.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
                          indices.componentType != TINYGLTF_COMPONENT_TYPE_BYTE &&
                          indices.componentType != TINYGLTF_COMPONENT_TYPE_SHORT &&
                          indices.componentType != TINYGLTF_COMPONENT_TYPE_INT;
            if (!typeOk) Fail("the index accessor is not of unsigned integers");
            local.reserve(indices.count);
            for (std::size_t i = 0; i < indices.count; ++i) {
                std::uint32_t index = indices.Index(i);
                if (index >= count) Fail("index " + std::to_string(index) + " is past the last vertex");
                local.push_back(index);
            }
        } else {
            // Without an index accessor the vertices are used in order, so 0, 1, 2 form the first
            // triangle.
            for (std::size_t i = 0; i < count; ++i) local.push_back(static_cast<std::uint32_t>(i));
        }
        // The loop below reads i + 1 and i + 2 and relies on this.
        if (local.size() % 3) Fail("the index count is not a multiple of 3");
        mesh.indices.reserve(mesh.indices.size() + local.size());
        // The mirror turns the winding round; swapping two corners turns it back.
        for (std::size_t i = 0; i < local.size(); i += 3) {
            // With `first` at 24, the file's triangle 0, 1, 2 is stored as 24, 26, 25.
            mesh.indices.insert(mesh.indices.end(), {first + local[i], first + local[i + 2], first + local[i + 1]});
        }
    }

    std::shared_ptr<Mesh> ReadMesh(const tinygltf::Mesh& source) const {
        auto mesh = std::make_shared<Mesh>();
        for (const auto& primitive : source.primitives) AppendPrimitive(*mesh, primitive);
        bool missingNormals = false;
        for (const Vec3& n : mesh->normals) missingNormals = missingNormals || n == Vec3{0, 0, 0};
        // A single zero normal, whether a placeholder or from the file, sets off the calculation
        // for the whole mesh, including primitives that brought normals of their own.
        if (missingNormals) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        mesh->Validate();
        mesh->SetAssetName(source.name);
        return mesh;
    }

    // Finds where the tree walk starts: the nodes of the default scene, or of the first scene when
    // no default is set. In a file without scenes, the nodes that are nobody's child are the
    // roots. Scene entries are not checked here, as AddNode checks each index it is given.
    std::vector<int> Roots() const {
        std::vector<int> roots;
        if (!gltf_.scenes.empty()) {
            int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
            if (static_cast<std::size_t>(scene) >= gltf_.scenes.size()) Fail("the default scene does not exist");
            return gltf_.scenes[scene].nodes;
        }
        std::vector<bool> isChild(gltf_.nodes.size(), false);
        for (const auto& node : gltf_.nodes) {
            for (int child : node.children) {
                // A child index out of range is skipped here; AddNode reports it when it walks the
                // parent.
                if (child >= 0 && static_cast<std::size_t>(child) < isChild.size()) isChild[child] = true;
            }
        }
        for (std::size_t i = 0; i < gltf_.nodes.size(); ++i) {
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
        }
        return roots;
    }

    // Fills in the node's local transform, mirrored in x like the vertices. Parts the file leaves
    // out keep the defaults of Model::Node.
    static void ReadTransform(const tinygltf::Node& source, Model::Node& node) {
        if (source.matrix.size() == 16) Fail("node " + source.name + " has a matrix instead of a transform");
        if (source.translation.size() == 3) {
            node.position = {-source.translation[0], source.translation[1], source.translation[2]};
        }
        if (source.rotation.size() == 4) {
            // The mirror image of a rotation about (x, y, z) turns the other way about (x, -y, -z).
            node.rotation = Quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                                 static_cast<float>(-source.rotation[1]), static_cast<float>(-source.rotation[2]));
        }
        // Scale needs no sign change: scaling along the axes gives the same result before or after
        // x is mirrored.
        if (source.scale.size() == 3) node.scale = {source.scale[0], source.scale[1], source.scale[2]};
    }

    // Adds the node and then its children, depth first, so a parent's index is always lower than
    // its children's. A root A with children B and C, where B has a child D, is stored as A, B, D,
    // C with parents -1, 0, 1, 0.
    void AddNode(Model& model, const std::vector<std::shared_ptr<Mesh>>& meshes, std::vector<bool>& visited, int index,
                 int parent, int depth) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf_.nodes.size()) {
            Fail("node " + std::to_string(index) + " does not exist");
        }
        // Catches cycles as well as a node listed under two parents; a Node has room for a single
        // parent.
        if (visited[index]) Fail("node " + std::to_string(index) + " appears twice in the tree");
        if (depth > kMaxDepth) Fail("the node tree is deeper than " + std::to_string(kMaxDepth));
        visited[index] = true;
        const auto& source = gltf_.nodes[index];
        Model::Node node;
        node.name = source.name;
        node.parent = parent;
        ReadTransform(source, node);
        if (source.mesh >= 0) {
            if (static_cast<std::size_t>(source.mesh) >= meshes.size()) Fail("node " + source.name + " names no mesh");
            node.mesh = meshes[source.mesh];
        }
        model.nodes_.push_back(std::move(node));
        // An index is kept rather than a reference, because adding the children can reallocate
        // nodes_.
        const int self = static_cast<int>(model.nodes_.size()) - 1;
        for (int child : source.children) AddNode(model, meshes, visited, child, self, depth + 1);
    }
};

// Parses the bytes in memory and converts the result. The file callbacks and the image loader have
// to be set before the load call, which is when tinygltf uses them.
std::shared_ptr<Model> Model::FromBytes(const std::vector<unsigned char>& bytes) {
    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks fs{&RefuseFileExists, &KeepPath, &RefuseExternalFile, nullptr, nullptr};
    loader.SetFsCallbacks(fs);
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    // Checked before the size is narrowed to the unsigned int the loader takes; a larger size
    // would be cut short silently.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) Fail("the file is too large");
    if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                     "")) {
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) error.pop_back();
        // Line breaks inside the text become spaces, so the exception carries a one-line message.
        for (char& c : error) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        Fail(error.empty() ? "not a binary glTF file" : error);
    }
    // The reader copies what it needs into the Model, so the parsed document can go away when this
    // returns.
    return ModelReader(gltf).Read();
}

namespace {

// A static inside a function is built on first use, so it is ready even for a call made while
// other globals are being set up. The entries own their models, which therefore stay loaded after
// callers let go of them.
std::map<std::string, std::shared_ptr<Model>>& Cache() {
    static std::map<std::string, std::shared_ptr<Model>> cache;
    return cache;
}

}  // namespace

void Model::AddToCache(const std::string& absolutePath, std::shared_ptr<Model> model) {
    // emplace does nothing when the key is present, so holders of the earlier model and later
    // callers keep sharing one object.
    Cache().emplace(absolutePath, std::move(model));
}

std::shared_ptr<Model> Model::LoadAsset(const std::string& absolutePath) {
    auto& cache = Cache();
    // The key is the path's exact text: two spellings of one file would give two models.
    if (auto it = cache.find(absolutePath); it != cache.end()) return it->second;
    // Binary mode keeps the platform from translating line-end bytes inside the data.
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) Fail("no model file " + absolutePath);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        auto model = FromBytes(bytes);
        // Stored only after a successful read, so a file that failed is tried again on the next
        // call.
        cache[absolutePath] = model;
        return model;
    } catch (const std::exception& e) {
        Fail("model file " + absolutePath + ": " + e.what());
    }
}

// Searches in stored order. The pointer refers into nodes_ and is valid only as long as the model
// is.
const Model::Node* Model::FindNode(std::string_view name) const {
    for (const Node& node : nodes_) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

// Scales, then rotates, then moves, and applies the parents' matrices outside that. With a parent
// at x = 10 scaled by 2 and a child at x = 1, the child's origin lands at 10 + 2 * 1 = 12. The
// recursion ends because a parent's index is lower than its child's.
Mat4 Model::ModelMatrix(const Node& node) const {
    Mat4 local =
        glm::translate(Mat4(1), node.position) * glm::mat4_cast(node.rotation) * glm::scale(Mat4(1), node.scale);
    if (node.parent < 0) return local;
    return ModelMatrix(nodes_[static_cast<std::size_t>(node.parent)]) * local;
}

std::shared_ptr<Mesh> Model::Merged() const {
    if (merged_) return merged_;
    // A model of one mesh in the model's own space (the drawn terrain) is its own merge: the
    // same mesh, not a second copy of it.
    const Node* sole = nullptr;
    int meshNodes = 0;
    for (const Node& node : nodes_) {
        if (!node.mesh) continue;
        sole = &node;
        ++meshNodes;
    }
    // The count is tested first, as `sole` is null in a model without meshes; such a model goes on
    // to produce an empty mesh. The matrix must equal the identity exactly, so a moved or turned
    // mesh takes the general path.
    if (meshNodes == 1 && ModelMatrix(*sole) == Mat4(1)) {
        // The node and the merge now share one object, so editing either changes both.
        merged_ = sole->mesh;
        return merged_;
    }
    auto merged = std::make_shared<Mesh>();
    std::size_t vertexCount = 0, indexCount = 0;
    for (const Node& node : nodes_) {
        if (!node.mesh) continue;
        vertexCount += node.mesh->positions.size();
        // Rounded down to whole triangles to match the copying loop below: 8 indices count as 6.
        indexCount += node.mesh->indices.size() / 3 * 3;
    }
    merged->positions.reserve(vertexCount);
    merged->normals.reserve(vertexCount);
    merged->uvs.reserve(vertexCount);
    merged->colors.reserve(vertexCount);
    merged->indices.reserve(indexCount);
    for (const Node& node : nodes_) {
        if (!node.mesh) continue;
        const Mat4 matrix = ModelMatrix(node);
        // The inverse transpose keeps normals at right angles to their surface under uneven scale.
        // With scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
        // A negative determinant, as from a scale of (-1, 1, 1), means the transform mirrors the
        // mesh and so reverses its winding.
        const bool flips = glm::determinant(glm::mat3(matrix)) < 0;
        const auto first = static_cast<std::uint32_t>(merged->positions.size());
        const Mesh& part = *node.mesh;
        for (std::size_t i = 0; i < part.positions.size(); ++i) {
            merged->positions.push_back(Vec3(matrix * Vec4(part.positions[i], 1)));
            const Vec3 normal = normalMatrix * part.normals[i];
            // A zero-length normal has no direction to normalise, and dividing by its length would
            // give NaN, so it points up instead.
            merged->normals.push_back(glm::length(normal) > 0 ? glm::normalize(normal) : Vec3{0, 1, 0});
            merged->uvs.push_back(part.uvs[i]);
            merged->colors.push_back(part.ColorAt(i));
        }
        for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
            // Swapping two corners restores the winding that the mirroring transform reversed.
            if (flips) std::swap(b, c);
            merged->indices.insert(merged->indices.end(), {first + a, first + b, first + c});
        }
    }
    // Runs once the arrays are complete, since the bounds are taken from the positions.
    merged->RecalculateBounds();
    merged->SetAssetName(AssetName());
    merged_ = merged;
    return merged_;
}

// When several materials share a name, the first in the file's order is returned.
std::shared_ptr<Material> Model::FindMaterial(std::string_view name) const {
    for (const auto& material : materials_) {
        if (material->AssetName() == name) return material;
    }
    return nullptr;
}

// Cuts at the first '#', so "a.glb#B#C" gives the part "B#C", and "a.glb#" gives an empty part
// just as "a.glb" does. On false, `file` and `part` keep their old values.
bool SplitModelReference(std::string_view reference, std::string& file, std::string& part) {
    const std::size_t hash = reference.find('#');
    // Without a '#', `hash` is npos and substr takes the whole reference.
    std::string_view path = reference.substr(0, hash);
    constexpr std::string_view kSuffix = ".glb";
    // The length test keeps the subtraction from wrapping and also refuses a bare ".glb". The
    // comparison is case-sensitive, so "car.GLB" is not accepted.
    if (path.size() <= kSuffix.size() || path.substr(path.size() - kSuffix.size()) != kSuffix) return false;
    file = std::string(path);
    part = hash == std::string_view::npos ? std::string() : std::string(reference.substr(hash + 1));
    return true;
}

}  // namespace engine
