/*
 * Checks how materials are shared between renderers, read from JSON and compared by look, and
 * which camera, light and skybox a scene yields. The scene tests load a fixture through the engine
 * and read the results back from its objects, so they depend on the asset root set by the fixture
 * class. The look tests need no engine: they build two equal materials, change one property of one
 * of them, and expect the version, the comparison and the hash all to notice.
 */
#include <functional>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTestSupport.h"

namespace engine::rendertest {
namespace {

// Asset paths of the fixture scenes are relative to the fixture folder.
class MaterialTest : public RenderTest {
public:
    // The asset root is static state, so the old value is saved in the initialiser, before the
    // body replaces it, and the destructor puts it back for later tests.
    MaterialTest() : savedRoot_(Assets::Root()) { Assets::SetRoot(Fixture("")); }
    ~MaterialTest() override { Assets::SetRoot(savedRoot_); }

private:
    std::string savedRoot_;
};

TEST_F(MaterialTest, InstanceChangesOnlyItsRendererAndSharedChangesAll) {
    ASSERT_TRUE(engine.scenes().LoadFileNow(Fixture("shared.json")));
    auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
    auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
    ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one file, one material";

    // Asking for material() gives A an instance of its own, and from then on A's sharedMaterial()
    // returns that instance too. B keeps the grey one from the file.
    a->material()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(a->material(), a->material()) << "the instance is made once";
    EXPECT_EQ(a->sharedMaterial()->AssetName(), "shared_grey.json (Instance)");

    // B never asked for an instance, so this changes the material that C also uses. C turns green,
    // while A stays red because it was detached above.
    b->sharedMaterial()->SetColor({0, 1, 0, 1});
    b->sharedMaterial()->EnableKeyword(Material::kDetailAlbedoMap);
    auto* c = GameObject::Find("C")->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(a->sharedMaterial()->color(), (Color{1, 0, 0, 1}));

    // The dump is taken from C, which was never touched directly, so the green colour and the
    // keyword can only have come through the shared material. An unset texture is written as null.
    Json dump = StateDump::DescribeObject(*GameObject::Find("C"), "Shared");
    Json fields = dump["components"][1]["fields"];
    EXPECT_EQ(fields["materials"][0]["color"], Json::array({0, 1, 0, 1}));
    EXPECT_EQ(fields["materials"][0]["keywords"], Json::array({"_DetailAlbedoMap"}));
    EXPECT_EQ(fields["materials"][0]["mainTexture"], nullptr);
}

TEST_F(MaterialTest, TextureSlotsOffsetsAndFloats) {
    Material m;
    EXPECT_EQ(m.color(), Color::White());
    // A default material has no such property until SetFloat adds it, whereas a skybox material
    // has its exposure and rotation from construction.
    EXPECT_FALSE(m.HasProperty("_Exposure"));
    m.SetMainTextureOffset({0.25f, 0});
    m.SetFloat("_Exposure", 1.4f);
    EXPECT_EQ(m.mainTextureOffset(), (Vec2{0.25f, 0}));
    EXPECT_EQ(m.GetTextureScale(Material::kMainTex), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Exposure"), 1.4f);
    m.EnableKeyword("K");
    m.DisableKeyword("K");
    // Disabling a keyword that was never enabled must do nothing rather than throw.
    m.DisableKeyword("never on");
    EXPECT_FALSE(m.IsKeywordEnabled("K"));
    Material sky(ShaderKind::Skybox);
    EXPECT_TRUE(sky.HasProperty(Material::kExposure));
    EXPECT_TRUE(sky.HasProperty(Material::kRotation));
}

TEST_F(MaterialTest, BadMaterialsAreRefusedWithTheReason) {
    // Each description holds a single fault, and the text beside it must appear in the error
    // message. A colour of two numbers, for example, has to produce a message that mentions
    // "color".
    const std::pair<Json, const char*> cases[] = {
        {{{"shader", "Glass"}}, "unknown shader"},
        {{{"color", {1, 2}}}, "color"},
        {{{"floats", {{"_Exposure", "high"}}}}, "_Exposure"},
        {{{"keywords", "_DetailAlbedoMap"}}, "keywords"},
        {{{"colour", {1, 1, 1}}}, "unknown material key"},
        {{{"mainTexture", "no/such/picture.png"}}, "no texture file"},
    };
    for (const auto& [description, reason] : cases) {
        try {
            Material::FromJson(description);
            // Reached only when FromJson did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << description.dump() << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

// Generated material files name their tool in a description, which is only for people.
TEST_F(MaterialTest, ADescriptionIsReadAndIgnored) {
    // Unknown keys are refused, as "colour" is above, so the loader has to accept this key
    // explicitly.
    const auto material = Material::FromJson({{"description", "Written by a tool."}, {"color", {0, 1, 0, 1}}});
    EXPECT_EQ(material->color(), (Color{0, 1, 0, 1}));
}

TEST_F(MaterialTest, ScreenCameraIsTheEnabledOneOfHighestDepthAndSunTheBrightest) {
    ASSERT_TRUE(engine.scenes().LoadFileNow(Fixture("world.json")));
    EXPECT_EQ(&Camera::main()->gameObject(), GameObject::Find("Main Camera"));
    auto* off = engine.scenes().ActiveScene()->FindByPath("/OffCamera")->GetComponent<Camera>();
    // Enabling this camera is enough to make it the main one. Deactivating its object then rules
    // it out again, although the component itself stays enabled.
    off->SetEnabled(true);
    EXPECT_EQ(Camera::main(), off);
    off->gameObject().SetActive(false);
    EXPECT_EQ(&Camera::main()->gameObject(), GameObject::Find("Main Camera"));

    EXPECT_EQ(&Light::Sun()->gameObject(), GameObject::Find("Sun"));
    // A light on an inactive object is not considered, so the answer moves on to StormLight once
    // that is active.
    GameObject::Find("Sun")->SetActive(false);
    engine.scenes().ActiveScene()->FindByPath("/StormLight")->SetActive(true);
    EXPECT_EQ(Light::Sun()->gameObject().name(), "StormLight");

    auto sky = RenderSettings::Skybox();
    ASSERT_TRUE(sky);
    EXPECT_FLOAT_EQ(sky->GetFloat(Material::kExposure), 1);
    RenderSettings::SetSkybox(nullptr);
    EXPECT_FALSE(RenderSettings::Skybox());
}

// Geometry of materials that look alike is merged into one draw, so every property that
// changes the picture must tell two materials apart, and a change must show in the version.
struct LookCase {
    const char* name;
    std::function<void(Material&)> change;
};
// Names a case in test listings instead of dumping its bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class MaterialLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(MaterialLookTest, EveryDrawnPropertyTellsLooksApart) {
    // Both materials hold this same texture object, so they start out with no difference in their
    // texture slot.
    auto texture = std::make_shared<Texture>("/nowhere/a.png");
    auto base = [&] {
        auto m = std::make_shared<Material>(ShaderKind::Standard);
        m->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
        m->SetMainTexture(texture);
        m->SetFloat("_Glossiness", 0.5f);
        return m;
    };
    auto a = base(), b = base();
    EXPECT_TRUE(a->LooksLike(*b));
    EXPECT_EQ(a->LookHash(), b->LookHash());
    // Versions differ even between materials that look the same, so an equal look has to be found
    // with LooksLike or LookHash, not by comparing versions.
    EXPECT_NE(a->version(), b->version());
    const std::uint64_t before = b->version();
    // Only b changes, and a stays as the reference. The comparison is then made in both
    // directions, since it must not depend on which material is asked.
    GetParam().change(*b);
    EXPECT_NE(b->version(), before);
    EXPECT_FALSE(a->LooksLike(*b));
    EXPECT_FALSE(b->LooksLike(*a));
    EXPECT_NE(a->LookHash(), b->LookHash());
}

// Each case alters one property of the base material. Colour moves blue only from 0.6 to 0.61, so
// a coarse comparison would fail, and DetailSlot sets the texture without its keyword, so the slot
// must count by itself. The names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Properties, MaterialLookTest,
    ::testing::Values(LookCase{"Shader", [](Material& m) { m.SetShader(ShaderKind::Unlit); }},
                      LookCase{"Colour", [](Material& m) { m.SetColor(Color{0.2f, 0.4f, 0.61f, 1}); }},
                      LookCase{"Float", [](Material& m) { m.SetFloat("_Glossiness", 0.6f); }},
                      LookCase{"Texture", [](Material& m) { m.SetMainTexture(nullptr); }},
                      LookCase{"Offset", [](Material& m) { m.SetMainTextureOffset({0.5f, 0}); }},
                      LookCase{"Tiling", [](Material& m) { m.SetMainTextureScale({2, 2}); }},
                      LookCase{"Keyword", [](Material& m) { m.EnableKeyword(Material::kDetailAlbedoMap); }},
                      LookCase{"DetailSlot",
                               [](Material& m) { m.SetTexture(Material::kDetailAlbedoMap, std::make_shared<Texture>("/b.png")); }}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::rendertest
