#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

const char* kTriangle = R"("positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 2, 1])";

struct ColorCase {
    const char* name;
    std::string extra;  // appended to the triangle's description
    bool loads;
    Vec4 second;        // the colour of vertex 1 when it loads
};

// Names a case in test listings instead of dumping its bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class MeshColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(MeshColorTest, ColorsAreOptionalAndOnePerPosition) {
    const ColorCase& c = GetParam();
    Json description = Json::parse(std::string("{") + kTriangle + c.extra + "}");
    if (!c.loads) {
        EXPECT_THROW(Mesh::FromJson(description), std::runtime_error);
        return;
    }
    auto mesh = Mesh::FromJson(description);
    EXPECT_EQ(mesh->ColorAt(1), c.second);
    // Past the last vertex the colour is white, never a read out of range.
    EXPECT_EQ(mesh->ColorAt(99), Vec4(1, 1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshColorTest,
    ::testing::Values(ColorCase{"none", "", true, {1, 1, 1, 1}},
                      ColorCase{"three", R"(, "colors": [1,0,0,1, 0,1,0,0.5, 0,0,1,1])", true, {0, 1, 0, 0.5f}},
                      ColorCase{"cutShort", R"(, "colors": [1,0,0,1, 0,1,0])", false, {}},
                      ColorCase{"tooFew", R"(, "colors": [1,0,0,1, 0,1,0,1])", false, {}},
                      ColorCase{"notNumbers", R"(, "colors": ["red"])", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCopyTest, ACopyKeepsTheColors) {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    Mesh copy(mesh);
    EXPECT_EQ(copy.colors, mesh.colors);
    Mesh assigned;
    assigned = mesh;
    EXPECT_EQ(assigned.colors, mesh.colors);
}

}  // namespace
}  // namespace engine
