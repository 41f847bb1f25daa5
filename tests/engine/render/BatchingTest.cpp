#include <functional>
#include <numeric>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/RenderTestSupport.h"

namespace engine::rendertest {
namespace {

// statics.json: a grey ground, red blocks in two cells (each with a material object of its
// own that looks the same), a red block that receives no shadows, one that casts none, a blue
// cylinder, a static glass box, and moving cars (three in view, one behind the camera) and a ball.
class BatchingTest : public RenderTest {
public:
    BatchingTest() { EXPECT_TRUE(engine.scenes().LoadFileNow(Fixture("statics.json"))); }

    MeshRenderer& RendererOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        return *object->GetComponent<MeshRenderer>();
    }
    static long long Triangles(const char* primitive) {
        return static_cast<long long>(Mesh::Primitive(primitive)->triangleCount());
    }
    const MergedMesh* LookWithColor(const StaticBatcher& batcher, Color color, bool receiveShadows = true) {
        for (const MergedMesh& look : batcher.looks()) {
            if (look.material && look.material->color() == color && look.receiveShadows == receiveShadows) return &look;
        }
        return nullptr;
    }

    const Material fallback;
    DrawList list;
};

const Color kRed{0.85f, 0.15f, 0.1f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kBlue{0.15f, 0.3f, 0.9f, 1};

// The cells of a merged mesh cover its indices once each, in order, with nothing left over.
void ExpectCellsTile(const MergedMesh& merged) {
    std::uint32_t next = 0;
    for (const MergedMesh::Cell& cell : merged.cells) {
        EXPECT_EQ(cell.firstIndex, next);
        EXPECT_GT(cell.indexCount, 0u);
        next += cell.indexCount;
    }
    EXPECT_EQ(next, merged.indices.size());
    for (std::uint32_t index : merged.indices) ASSERT_LT(index, merged.vertices.size() / Mesh::kVertexFloats);
}

TEST_F(BatchingTest, StaticRenderersMergeByLookIntoCells) {
    list.Gather(fallback);
    // The glass is transparent: drawn on its own, not merged.
    EXPECT_EQ(list.statics().size(), 8u);
    StaticBatcher batcher;
    batcher.Build(list.statics());
    ASSERT_EQ(batcher.looks().size(), 4u);

    const MergedMesh* red = LookWithColor(batcher, kRed);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(static_cast<long long>(red->indices.size() / 3), 5 * Triangles("Box"));
    // x 10, 20 and 50 fall in the first cell, x 70 and 80 in the next one.
    ASSERT_EQ(red->cells.size(), 2u);
    EXPECT_EQ(static_cast<long long>(red->cells[0].indexCount / 3), 3 * Triangles("Box"));
    ExpectCellsTile(*red);

    const MergedMesh* unshadowed = LookWithColor(batcher, kRed, false);
    ASSERT_NE(unshadowed, nullptr);
    EXPECT_EQ(static_cast<long long>(unshadowed->indices.size() / 3), Triangles("Box"));
    ASSERT_NE(LookWithColor(batcher, kGrey), nullptr);
    ASSERT_NE(LookWithColor(batcher, kBlue), nullptr);

    // Every static but the one that casts no shadow is in the casters' mesh.
    const long long casters = Triangles("Plane") + 5 * Triangles("Box") + Triangles("Cylinder");
    EXPECT_EQ(static_cast<long long>(batcher.casters().indices.size() / 3), casters);
    ExpectCellsTile(batcher.casters());
}

// Handed over one by one (as the renderer uploads them), the merged meshes are whole while they
// are handed and freed after, and what drawing reads (cells, bounds, looks) stays.
TEST_F(BatchingTest, MergedMeshesHandedOverAsMadeAreWholeThenFreed) {
    list.Gather(fallback);
    StaticBatcher whole;
    whole.Build(list.statics());
    StaticBatcher streamed;
    std::vector<std::size_t> handedIndices;
    std::vector<const MergedMesh*> handed;
    streamed.Build(list.statics(), [&](const MergedMesh& merged) {
        ExpectCellsTile(merged);
        handedIndices.push_back(merged.indices.size());
        handed.push_back(&merged);
    });
    ASSERT_EQ(streamed.looks().size(), whole.looks().size());
    ASSERT_EQ(handed.size(), whole.looks().size() + 1);
    for (std::size_t i = 0; i < whole.looks().size(); ++i) {
        EXPECT_EQ(handed[i], &streamed.looks()[i]);
        EXPECT_EQ(handedIndices[i], whole.looks()[i].indices.size());
        EXPECT_EQ(streamed.looks()[i].cells.size(), whole.looks()[i].cells.size());
        EXPECT_TRUE(streamed.looks()[i].vertices.empty());
        EXPECT_TRUE(streamed.looks()[i].indices.empty());
    }
    EXPECT_EQ(handed.back(), &streamed.casters());
    EXPECT_EQ(handedIndices.back(), whole.casters().indices.size());
    EXPECT_TRUE(streamed.casters().indices.empty());
    EXPECT_FALSE(streamed.Changed(list.statics()));
}

TEST_F(BatchingTest, MergedGeometryIsInWorldSpace) {
    list.Gather(fallback);
    StaticBatcher batcher;
    batcher.Build(list.statics());
    const MergedMesh* red = LookWithColor(batcher, kRed);
    ASSERT_NE(red, nullptr);
    Bounds expected = RendererOf("RedA").WorldBounds();
    for (const char* name : {"RedB", "RedC", "RedD", "RedNoShadow"}) expected.Encapsulate(RendererOf(name).WorldBounds());
    Bounds fromVertices{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (std::size_t v = 0; v < red->vertices.size(); v += Mesh::kVertexFloats) {
        Vec3 p{red->vertices[v], red->vertices[v + 1], red->vertices[v + 2]};
        fromVertices.Encapsulate({p, p});
        Vec3 n{red->vertices[v + 3], red->vertices[v + 4], red->vertices[v + 5]};
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(fromVertices.min[axis], expected.min[axis], 1e-4f);
        EXPECT_NEAR(fromVertices.max[axis], expected.max[axis], 1e-4f);
        EXPECT_NEAR(red->bounds.min[axis], expected.min[axis], 1e-4f);
        EXPECT_NEAR(red->bounds.max[axis], expected.max[axis], 1e-4f);
    }
}

TEST_F(BatchingTest, LargeMeshIsCutIntoCells) {
    // The ground becomes a 384 x 256 terrain: its triangles spread over many cells, so a camera
    // draws only the part it sees.
    std::vector<std::vector<float>> heights(17, std::vector<float>(17, 0.0f));
    GameObject::Find("Ground")->GetComponent<MeshFilter>()->mesh = Mesh::Terrain({32, 32}, heights);
    list.Gather(fallback);
    StaticBatcher batcher;
    batcher.Build(list.statics());
    const MergedMesh* ground = LookWithColor(batcher, kGrey);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->indices.size() / 3, 16u * 16u * 2u);
    EXPECT_GE(ground->cells.size(), 20u);
    ExpectCellsTile(*ground);
    // A grid step is 24 x 16: no cell reaches further than one step past its side.
    for (const MergedMesh::Cell& cell : ground->cells) {
        EXPECT_LE(cell.bounds.max.x - cell.bounds.min.x, StaticBatcher::kCellSize + 24.01f);
        EXPECT_LE(cell.bounds.max.z - cell.bounds.min.z, StaticBatcher::kCellSize + 16.01f);
    }
}

TEST_F(BatchingTest, MergedVerticesCarryTheMeshColours) {
    // A ground with a colour per vertex keeps them through the merge; a primitive is white.
    std::vector<std::vector<float>> heights(2, std::vector<float>(2, 0.0f));
    auto ground = Mesh::Terrain({32, 32}, heights);
    ground->colors.assign(ground->positions.size(), Vec4{0.25f, 0.5f, 0.75f, 1});
    GameObject::Find("Ground")->GetComponent<MeshFilter>()->mesh = ground;
    list.Gather(fallback);
    StaticBatcher batcher;
    batcher.Build(list.statics());
    auto colourOf = [](const MergedMesh& merged, std::size_t vertex) {
        const float* v = &merged.vertices[vertex * Mesh::kVertexFloats + 8];
        return Vec4{v[0], v[1], v[2], v[3]};
    };
    const MergedMesh* grey = LookWithColor(batcher, kGrey);
    const MergedMesh* red = LookWithColor(batcher, kRed);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(grey->vertices.size(), ground->positions.size() * Mesh::kVertexFloats);
    for (std::size_t i = 0; i < ground->positions.size(); ++i) EXPECT_EQ(colourOf(*grey, i), ground->colors[i]);
    EXPECT_EQ(colourOf(*red, 0), Vec4(1, 1, 1, 1));
}

// Casters left for later merge to the same mesh a full build makes, once, and only while the
// statics are those that were built.
TEST_F(BatchingTest, CastersMergedLaterMatchAFullBuild) {
    list.Gather(fallback);
    StaticBatcher whole;
    whole.Build(list.statics());
    StaticBatcher deferred;
    int handed = 0;
    deferred.BuildWithoutCasters(list.statics(), [&](const MergedMesh&) { ++handed; });
    EXPECT_EQ(handed, static_cast<int>(whole.looks().size()));
    EXPECT_TRUE(deferred.castersPending());
    EXPECT_TRUE(deferred.casters().cells.empty());
    EXPECT_FALSE(deferred.Changed(list.statics()));

    deferred.MergeCasters(list.statics());
    EXPECT_FALSE(deferred.castersPending());
    EXPECT_EQ(deferred.casters().indices, whole.casters().indices);
    EXPECT_EQ(deferred.casters().vertices, whole.casters().vertices);
    EXPECT_EQ(deferred.casters().cells.size(), whole.casters().cells.size());

    StaticBatcher stale;
    stale.BuildWithoutCasters(list.statics());
    GameObject::Find("RedC")->SetActive(false);
    list.Gather(fallback);
    stale.MergeCasters(list.statics());
    EXPECT_TRUE(stale.castersPending());
    EXPECT_TRUE(stale.casters().indices.empty());
}


struct ChangeCase {
    const char* name;
    std::function<void(BatchingTest&)> change;
    bool rebuild;
};
// Names a case in test listings instead of dumping its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class StaticChangeTest : public BatchingTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StaticChangeTest, RebuildsOnlyWhenWhatWasMergedChanges) {
    list.Gather(fallback);
    StaticBatcher batcher;
    batcher.Build(list.statics());
    ASSERT_FALSE(batcher.Changed(list.statics()));
    GetParam().change(*this);
    list.Gather(fallback);
    EXPECT_EQ(batcher.Changed(list.statics()), GetParam().rebuild);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticChangeTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](BatchingTest&) {}, false},
        ChangeCase{"MovingCar", [](BatchingTest&) { GameObject::Find("CarA")->transform().SetPosition({0, 5, 0}); },
                   false},
        ChangeCase{"MaterialColour",
                   [](BatchingTest& t) { t.RendererOf("RedA").sharedMaterial()->SetColor(Color{0, 1, 0, 1}); }, true},
        ChangeCase{"OwnMaterialCopy", [](BatchingTest& t) { t.RendererOf("RedB").material(); }, true},
        ChangeCase{"Deactivated", [](BatchingTest&) { GameObject::Find("RedC")->SetActive(false); }, true},
        ChangeCase{"CastShadows", [](BatchingTest& t) { t.RendererOf("Blue").castShadows = false; }, true},
        ChangeCase{"OtherMesh",
                   [](BatchingTest&) {
                       GameObject::Find("RedD")->GetComponent<MeshFilter>()->mesh = Mesh::Primitive("Sphere");
                   },
                   true},
        ChangeCase{"MeshRecalculated",
                   [](BatchingTest&) {
                       auto& mesh = GameObject::Find("RedD")->GetComponent<MeshFilter>()->mesh;
                       mesh = std::make_shared<Mesh>(*mesh);
                       mesh->positions[0].y += 1;
                       mesh->RecalculateBounds();
                   },
                   true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The main camera's view of the moving and transparent items.
DrawView ViewOfMainCamera(const DrawList& list, bool instancing) {
    const Camera* camera = Camera::main();
    Mat4 viewProj = camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix();
    DrawView view;
    list.Prepare(Frustum(viewProj), camera->transform().position(), false, view, instancing);
    return view;
}

TEST_F(BatchingTest, MovingMeshesOfOneLookShareAnInstancedRun) {
    list.Gather(fallback);
    DrawView view = ViewOfMainCamera(list, true);
    // Three cars in view (the fourth is behind the camera), then the ball, in scene order.
    ASSERT_EQ(view.runs.size(), 2u);
    EXPECT_EQ(view.runs[0].count, 3u);
    EXPECT_EQ(view.runs[1].count, 1u);
    EXPECT_EQ(view.runs[1].mesh, Mesh::Primitive("Sphere").get());
    ASSERT_EQ(view.instances.size(), 4u);
    EXPECT_EQ(view.instances[0]->renderer, &RendererOf("CarA"));
    EXPECT_EQ(view.instances[1]->renderer, &RendererOf("CarB"));
    EXPECT_EQ(view.instances[2]->renderer, &RendererOf("CarC"));
    ASSERT_EQ(view.transparent.size(), 1u);
    EXPECT_EQ(view.transparent[0]->renderer, &RendererOf("Glass"));

    // A car that takes a look of its own leaves the run.
    RendererOf("CarB").material()->SetColor(Color{0, 1, 0, 1});
    list.Gather(fallback);
    view = ViewOfMainCamera(list, true);
    ASSERT_EQ(view.runs.size(), 3u);
    EXPECT_EQ(view.runs[0].count, 2u);
    EXPECT_EQ(view.instances[view.runs[1].first]->renderer, &RendererOf("CarB"));
}

TEST_F(BatchingTest, WithoutInstancingEveryItemIsARun) {
    list.Gather(fallback, false);
    EXPECT_TRUE(list.statics().empty());
    DrawView view = ViewOfMainCamera(list, false);
    for (const InstanceRun& run : view.runs) EXPECT_EQ(run.count, 1u);
    // The eight statics and three cars and the ball; the glass stays transparent.
    EXPECT_EQ(view.runs.size(), 12u);
    EXPECT_EQ(view.transparent.size(), 1u);
}

TEST_F(BatchingTest, TransparentItemsGoFarToNear) {
    GameObject* near = GameObject::Find("Glass");
    GameObject* far = GameObject::Find("Ball");
    // The ball turns to glass too, farther from the camera than the glass box.
    RendererOf("Ball").material()->SetShader(ShaderKind::Transparent);
    list.Gather(fallback);
    DrawView view = ViewOfMainCamera(list, true);
    ASSERT_EQ(view.transparent.size(), 2u);
    EXPECT_EQ(view.transparent[0]->renderer, far->GetComponent<MeshRenderer>());
    EXPECT_EQ(view.transparent[1]->renderer, near->GetComponent<MeshRenderer>());
}

}  // namespace
}  // namespace engine::rendertest
