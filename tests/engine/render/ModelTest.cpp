#include "engine/render/Model.h"
#include "engine/render/ModelPreload.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneDocuments.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// A small model: a root "Car" with a child "Body" whose mesh is one coloured triangle, drawn
// with a translucent red material. The buffer holds the positions (36 bytes), the colours as
// normalised unsigned shorts (24 bytes) and three 16-bit indices (6 bytes).
Json SmallModel() {
    return Json::parse(R"({
      "asset": {"version": "2.0"},
      "scene": 0,
      "scenes": [{"nodes": [0]}],
      "nodes": [
        {"name": "Car", "children": [1], "translation": [1, 0, 2]},
        {"name": "Body", "mesh": 0, "rotation": [0, 0.7071068, 0, 0.7071068]}],
      "meshes": [{"name": "BodyMesh", "primitives": [
        {"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2, "material": 0}]}],
      "materials": [{"name": "Paint", "alphaMode": "BLEND",
                     "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 0.5]}}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5123, "normalized": true, "count": 3, "type": "VEC4"},
        {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 24},
        {"buffer": 0, "byteOffset": 60, "byteLength": 6}],
      "buffers": [{"byteLength": 68}]})");
}

std::vector<unsigned char> SmallBuffer() {
    std::vector<unsigned char> bin(68, 0);
    const float positions[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(bin.data(), positions, sizeof positions);
    // White, mid grey (linear 0.2140, shown as about 0.5) and white, all opaque.
    const std::uint16_t colors[12] = {65535, 65535, 65535, 65535, 14025, 14025,
                                      14025, 65535, 65535, 65535, 65535, 65535};
    std::memcpy(bin.data() + 36, colors, sizeof colors);
    const std::uint16_t indices[3] = {0, 1, 2};
    std::memcpy(bin.data() + 60, indices, sizeof indices);
    return bin;
}

void AppendWord(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Packs a glTF document and its binary buffer into the bytes of a .glb file.
std::vector<unsigned char> Glb(const Json& document, std::vector<unsigned char> bin) {
    std::string json = document.dump();
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back(0);
    std::vector<unsigned char> out;
    AppendWord(out, 0x46546C67);  // "glTF"
    AppendWord(out, 2);
    AppendWord(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    AppendWord(out, static_cast<std::uint32_t>(json.size()));
    AppendWord(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    AppendWord(out, static_cast<std::uint32_t>(bin.size()));
    AppendWord(out, 0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

TEST(ModelTest, ReadsNodesMeshAndMaterialIntoTheWorldsSpace) {
    auto model = Model::FromBytes(Glb(SmallModel(), SmallBuffer()));
    ASSERT_EQ(model->nodes().size(), 2u);
    const Model::Node* body = model->FindNode("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(model->nodes()[0].name, "Car");
    EXPECT_EQ(body->parent, 0);
    // x is mirrored: the root's translation, the positions, and the rotation's sense about y.
    EXPECT_EQ(model->nodes()[0].position, Vec3(-1, 0, 2));
    EXPECT_NEAR(body->rotation.y, -0.7071068f, 1e-6f);
    const Mesh& mesh = *body->mesh;
    ASSERT_EQ(mesh.positions.size(), 3u);
    EXPECT_EQ(mesh.positions[0], Vec3(-1, 0, 0));
    // The mirror flips the winding, so the file's (0, 1, 2) becomes (0, 2, 1).
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    // Normals the file leaves out are made from the faces, pointing out of the front side.
    EXPECT_GT(glm::dot(mesh.normals[0], Vec3(-1, 1, 1)), 0.99f * std::sqrt(3.0f));
    // Vertex colour times the material's base colour, in display colours.
    EXPECT_NEAR(mesh.colors[1].r, 0.5f, 0.01f);
    EXPECT_NEAR(mesh.colors[1].g, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh.colors[1].a, 0.5f, 1e-6f);
    auto paint = model->FindMaterial("Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->shader(), ShaderKind::Transparent);
    EXPECT_EQ(paint->color(), (Color{1, 1, 1, 0.5f}));
    // The merged mesh places the body by its node's transform: turned about y, then moved.
    auto merged = model->Merged();
    ASSERT_EQ(merged->positions.size(), 3u);
    EXPECT_NEAR(merged->positions[0].x, -1, 1e-5f);
    EXPECT_NEAR(merged->positions[0].z, 1, 1e-5f);
}

struct DamageCase {
    const char* name;
    std::function<void(Json&, std::vector<unsigned char>&)> damage;
    const char* says;  // a part of the refusal's message
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ModelDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Each damaged file is refused with a message; none is read past its end (ASan would say).
TEST_P(ModelDamageTest, ADamagedFileIsRefusedWithAMessage) {
    const DamageCase& c = GetParam();
    Json document = SmallModel();
    std::vector<unsigned char> bin = SmallBuffer();
    c.damage(document, bin);
    try {
        Model::FromBytes(Glb(document, bin));
        FAIL() << "the damaged model loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, ModelDamageTest,
    ::testing::Values(
        DamageCase{"accessorPastTheEnd",
                   [](Json& j, auto&) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 7; },
                   "does not exist"},
        DamageCase{"viewPastTheEnd", [](Json& j, auto&) { j["accessors"][0]["bufferView"] = 9; }, "buffer view"},
        DamageCase{"countTooLarge", [](Json& j, auto&) { j["accessors"][0]["count"] = 4; }, "runs past"},
        DamageCase{"offsetPastTheView", [](Json& j, auto&) { j["accessors"][1]["byteOffset"] = 20; }, "runs past"},
        DamageCase{"viewPastTheBuffer", [](Json& j, auto&) { j["bufferViews"][2]["byteOffset"] = 66; }, "past the end"},
        DamageCase{"hugeCount", [](Json& j, auto&) { j["accessors"][0]["count"] = 4294967295u; }, "runs past"},
        DamageCase{"indexPastTheVertices",
                   [](Json&, std::vector<unsigned char>& bin) {
                       const std::uint16_t bad = 3;
                       std::memcpy(bin.data() + 62, &bad, sizeof bad);
                   },
                   "past the last vertex"},
        DamageCase{"signedIndices", [](Json& j, auto&) { j["accessors"][2]["componentType"] = 5122; },
                   "unsigned integers"},
        DamageCase{"positionsOfTwo", [](Json& j, auto&) { j["accessors"][0]["type"] = "VEC2"; }, "type"},
        DamageCase{"materialPastTheEnd", [](Json& j, auto&) { j["meshes"][0]["primitives"][0]["material"] = 3; },
                   "material"},
        DamageCase{"meshPastTheEnd", [](Json& j, auto&) { j["nodes"][1]["mesh"] = 5; }, "mesh"},
        DamageCase{"childPastTheEnd", [](Json& j, auto&) { j["nodes"][1]["children"] = {8}; }, "does not exist"},
        DamageCase{"cycle", [](Json& j, auto&) { j["nodes"][1]["children"] = {0}; }, "twice"},
        DamageCase{"lines", [](Json& j, auto&) { j["meshes"][0]["primitives"][0]["mode"] = 1; }, "triangles"},
        DamageCase{"outsideBuffer", [](Json& j, auto&) { j["buffers"][0]["uri"] = "/etc/hostname"; }, "/etc/hostname"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelTest, BytesThatAreNoModelAreRefused) {
    std::vector<unsigned char> full = Glb(SmallModel(), SmallBuffer());
    const std::vector<std::vector<unsigned char>> cases = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'},
        std::vector<unsigned char>(full.begin(), full.begin() + static_cast<long>(full.size() / 2)),
    };
    for (const auto& bytes : cases) EXPECT_THROW(Model::FromBytes(bytes), std::runtime_error);
}

// Answers a field decoder as the scene loader would, remembering what it was told.
class RecordingContext : public LoadContext {
public:
    void DeferObject(const std::string&, std::function<void(GameObject&)>) override {}
    void Error(const std::string& message) override { errors.push_back(message); }
    std::string AssetPath(const std::string& relative) override { return relative; }
    std::vector<std::string> errors;
};

class ModelReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("zelvora-model-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::vector<unsigned char> bytes = Glb(SmallModel(), SmallBuffer());
        std::ofstream(Path("car.glb"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(Path("broken.glb"), std::ios::binary) << "glTF but not really";
        Log::SetStderr(false);
        listener_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errorLines.emplace_back(text);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        Log::SetStderr(true);
        std::filesystem::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::vector<std::string> errorLines;

private:
    std::filesystem::path folder_;
    int listener_ = 0;
};

TEST_F(ModelReferenceTest, AMeshFieldNamesAModelNodeOrTheWholeModel) {
    RecordingContext ctx;
    std::shared_ptr<Mesh> node, whole;
    FieldCodec<std::shared_ptr<Mesh>>::Decode(node, Json(Path("car.glb") + "#Body"), ctx);
    FieldCodec<std::shared_ptr<Mesh>>::Decode(whole, Json(Path("car.glb")), ctx);
    ASSERT_TRUE(node && whole);
    EXPECT_EQ(node->triangleCount(), 1u);
    EXPECT_EQ(whole->triangleCount(), 1u);
    EXPECT_EQ(FieldCodec<std::shared_ptr<Mesh>>::Encode(node), Json(Path("car.glb") + "#Body"));
    std::shared_ptr<Material> paint;
    FieldCodec<std::shared_ptr<Material>>::Decode(paint, Json(Path("car.glb") + "#Paint"), ctx);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->shader(), ShaderKind::Transparent);
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_TRUE(errorLines.empty());
}

// A reference that finds nothing leaves the field empty with one error line; the scene loads.
TEST_F(ModelReferenceTest, AModelThatDoesNotLoadIsOneErrorLine) {
    const std::vector<std::string> references = {Path("broken.glb#Body"), Path("missing.glb"), Path("car.glb#Wheel"),
                                                 Path("car.glb#Car")};
    for (const std::string& reference : references) {
        errorLines.clear();
        RecordingContext ctx;
        auto mesh = Mesh::Primitive("Box");
        FieldCodec<std::shared_ptr<Mesh>>::Decode(mesh, Json(reference), ctx);
        EXPECT_EQ(mesh, nullptr) << reference;
        EXPECT_TRUE(ctx.errors.empty()) << reference;
        EXPECT_EQ(errorLines.size(), 1u) << reference;
    }
    errorLines.clear();
    RecordingContext ctx;
    std::shared_ptr<Material> material;
    FieldCodec<std::shared_ptr<Material>>::Decode(material, Json(Path("car.glb") + "#Chrome"), ctx);
    EXPECT_EQ(material, nullptr);
    EXPECT_EQ(errorLines.size(), 1u);
}

// A model of one mesh in its own space is its own merge. Objects that name the whole model and
// objects that name its node each keep their name, and objects of one name share one mesh.
struct SoleMeshCase {
    const char* name;
    std::vector<bool> whole;  // the references decoded in turn: the whole model, or its node
};
void PrintTo(const SoleMeshCase& c, std::ostream* out) { *out << c.name; }

class SoleMeshModelTest : public ModelReferenceTest, public ::testing::WithParamInterface<SoleMeshCase> {};

TEST_P(SoleMeshModelTest, WholeAndNodeKeepTheirNamesAndShareWithinEach) {
    const SoleMeshCase& c = GetParam();
    Json document = SmallModel();
    document["nodes"] = Json::parse(R"([{"name": "Ground", "mesh": 0}])");
    const std::string file = Path(std::string("ground-") + c.name + ".glb");
    const std::vector<unsigned char> bytes = Glb(document, SmallBuffer());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    RecordingContext ctx;
    std::vector<std::shared_ptr<Mesh>> meshes(c.whole.size());
    for (std::size_t i = 0; i < c.whole.size(); ++i) {
        FieldCodec<std::shared_ptr<Mesh>>::Decode(meshes[i], Json(c.whole[i] ? file : file + "#Ground"), ctx);
        ASSERT_NE(meshes[i], nullptr);
    }
    for (std::size_t i = 0; i < c.whole.size(); ++i) {
        EXPECT_EQ(FieldCodec<std::shared_ptr<Mesh>>::Encode(meshes[i]), Json(c.whole[i] ? file : file + "#Ground")) << i;
        EXPECT_EQ(meshes[i]->triangleCount(), 1u);
        for (std::size_t j = 0; j < i; ++j) EXPECT_EQ(meshes[i] == meshes[j], c.whole[i] == c.whole[j]) << i << " " << j;
    }
    const bool onlyWhole = std::all_of(c.whole.begin(), c.whole.end(), [](bool w) { return w; });
    if (onlyWhole) {
        EXPECT_EQ(meshes[0], Model::LoadAsset(file)->nodes()[0].mesh);
    }
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_TRUE(errorLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, SoleMeshModelTest,
                         ::testing::Values(SoleMeshCase{"WholeOnly", {true, true}},
                                           SoleMeshCase{"WholeFirst", {true, false, true, false}},
                                           SoleMeshCase{"NodeFirst", {false, true, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder of model and scene files for the read-ahead tests, named by absolute paths.
class ModelPreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zelvora_preload_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    void WriteModel(const std::string& name) const {
        auto bytes = Glb(SmallModel(), SmallBuffer());
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir_;
};

// The scene names one model by a part, a prefab (which names it whole, another model, the scene
// again and a prefab that is not there) and the other model again.
TEST_F(ModelPreloadTest, FindsEachModelOfTheSceneAndItsPrefabsOnce) {
    Write("scene.json", R"([{"mesh": ")" + Path("a.glb") + R"(#Body"}, {"prefab": ")" + Path("prefab.json") +
                            R"("}, {"mesh": ")" + Path("b.glb") + R"("}])");
    Write("prefab.json", R"({"a": ")" + Path("a.glb") + R"(", "b": [")" + Path("b.glb#Car") + R"(", ")" +
                             Path("scene.json") + R"(", ")" + Path("gone.json") + R"("]})");
    using File = ModelPreload::ModelFile;
    EXPECT_EQ(ModelPreload::ModelFilesOf(Path("scene.json")),
              (std::vector<File>{{Path("a.glb"), true}, {Path("b.glb"), true}}));
    Write("scene.json", R"({"mesh": ")" + Path("a.glb") + R"(#Body", "not": "a.glb.txt"})");
    EXPECT_EQ(ModelPreload::ModelFilesOf(Path("scene.json")), (std::vector<File>{{Path("a.glb"), false}}));
    EXPECT_TRUE(ModelPreload::ModelFilesOf(Path("missing.json")).empty());
}

// A model or mesh file read ahead is the one the scene load gets, though its file has gone
// since; one that does not parse is left to the load, which fails as it would have without the
// read-ahead (a mesh file with comments included: a scene may have them, a mesh file not).
TEST_F(ModelPreloadTest, TheLoadGetsWhatWasReadAheadAndReportsWhatWasNot) {
    WriteModel("good.glb");
    Write("bad.glb", "not a model");
    Write("good.json", R"({"positions": [0, 0, 0, 1, 0, 0, 0, 0, 1], "indices": [0, 1, 2]})");
    Write("bad.json", R"({"positions": "none"})");
    Write("commented.json", "// a mesh\n{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1], \"indices\": [0, 1, 2]}");
    Write("scene.json", R"(["models/x", ")" + Path("good.glb") + R"(", ")" + Path("bad.glb#Body") + R"(", ")" +
                            Path("good.json") + R"(", ")" + Path("bad.json") + R"(", ")" + Path("commented.json") +
                            R"("])");
    ModelPreload preload(Path("scene.json"));
    preload.Finish();
    for (const char* name : {"good.glb", "good.json"}) std::filesystem::remove(Path(name));
    std::shared_ptr<Model> good = Model::LoadAsset(Path("good.glb"));
    ASSERT_NE(good, nullptr);
    EXPECT_NE(good->FindNode("Body"), nullptr);
    std::shared_ptr<Mesh> mesh = Mesh::LoadAsset(Path("good.json"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->positions.size(), 3u);
    EXPECT_THROW(Model::LoadAsset(Path("bad.glb")), std::runtime_error);
    EXPECT_THROW(Mesh::LoadAsset(Path("bad.json")), std::runtime_error);
    EXPECT_THROW(Mesh::LoadAsset(Path("commented.json")), std::runtime_error);
    preload.Finish();  // a second call does nothing
}

// The scene and prefab files read ahead are handed to the scene loader parsed, whether they hold
// comments or not; mesh files go to the mesh cache instead, other files (materials) to no one,
// and a file that does not parse is left to the load. Only finding the model files keeps nothing.
TEST_F(ModelPreloadTest, HandsTheSceneAndPrefabFilesOverParsed) {
    struct File {
        const char* name;
        std::string text;
        bool handed;
    };
    const File files[] = {
        {"prefab.json", R"({"object": {"name": "Crate"}})", true},
        {"commented.json", "// a prefab\n{\"object\": {\"name\": \"Lid\"}}", true},
        {"mesh.json", R"({"positions": [0, 0, 0, 1, 0, 0, 0, 0, 1], "indices": [0, 1, 2]})", false},
        {"broken.json", R"({"object": )", false},
        {"material.json", R"({"shader": "Lit", "color": [1, 1, 1, 1]})", false},
    };
    std::string named;
    for (const File& file : files) {
        Write(file.name, file.text);
        named += std::string(named.empty() ? "" : ", ") + "\"" + Path(file.name) + "\"";
    }
    Write("scene.json", "{\"objects\": [" + named + "]}");
    ModelPreload::ModelFilesOf(Path("scene.json"));
    for (const File& file : files) EXPECT_FALSE(SceneDocuments::Take(Path(file.name))) << file.name;

    ModelPreload preload(Path("scene.json"));
    preload.Finish();
    std::optional<Json> sceneDocument = SceneDocuments::Take(Path("scene.json"));
    ASSERT_TRUE(sceneDocument);
    EXPECT_EQ((*sceneDocument)["objects"].size(), std::size(files));
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        std::optional<Json> document = SceneDocuments::Take(Path(file.name));
        ASSERT_EQ(document.has_value(), file.handed);
        if (!file.handed) continue;
        std::string error;
        EXPECT_EQ(*document, *SceneDocuments::Parse(file.text, error));
    }
    SceneDocuments::Clear();
}

}  // namespace
}  // namespace engine
