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

    a->material()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(a->material(), a->material()) << "the instance is made once";
    EXPECT_EQ(a->sharedMaterial()->AssetName(), "shared_grey.json (Instance)");

    b->sharedMaterial()->SetColor({0, 1, 0, 1});
    b->sharedMaterial()->EnableKeyword(Material::kDetailAlbedoMap);
    auto* c = GameObject::Find("C")->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(a->sharedMaterial()->color(), (Color{1, 0, 0, 1}));

    Json dump = StateDump::DescribeObject(*GameObject::Find("C"), "Shared");
    Json fields = dump["components"][1]["fields"];
    EXPECT_EQ(fields["materials"][0]["color"], Json::array({0, 1, 0, 1}));
    EXPECT_EQ(fields["materials"][0]["keywords"], Json::array({"_DetailAlbedoMap"}));
    EXPECT_EQ(fields["materials"][0]["mainTexture"], nullptr);
}

TEST_F(MaterialTest, TextureSlotsOffsetsAndFloats) {
    Material m;
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_FALSE(m.HasProperty("_Exposure"));
    m.SetMainTextureOffset({0.25f, 0});
    m.SetFloat("_Exposure", 1.4f);
    EXPECT_EQ(m.mainTextureOffset(), (Vec2{0.25f, 0}));
    EXPECT_EQ(m.GetTextureScale(Material::kMainTex), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Exposure"), 1.4f);
    m.EnableKeyword("K");
    m.DisableKeyword("K");
    m.DisableKeyword("never on");
    EXPECT_FALSE(m.IsKeywordEnabled("K"));
    Material sky(ShaderKind::Skybox);
    EXPECT_TRUE(sky.HasProperty(Material::kExposure));
    EXPECT_TRUE(sky.HasProperty(Material::kRotation));
}

TEST_F(MaterialTest, BadMaterialsAreRefusedWithTheReason) {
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
            ADD_FAILURE() << description.dump() << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(MaterialTest, ScreenCameraIsTheEnabledOneOfHighestDepthAndSunTheBrightest) {
    ASSERT_TRUE(engine.scenes().LoadFileNow(Fixture("world.json")));
    EXPECT_EQ(&Camera::main()->gameObject(), GameObject::Find("Main Camera"));
    auto* off = engine.scenes().ActiveScene()->FindByPath("/OffCamera")->GetComponent<Camera>();
    off->SetEnabled(true);
    EXPECT_EQ(Camera::main(), off);
    off->gameObject().SetActive(false);
    EXPECT_EQ(&Camera::main()->gameObject(), GameObject::Find("Main Camera"));

    EXPECT_EQ(&Light::Sun()->gameObject(), GameObject::Find("Sun"));
    GameObject::Find("Sun")->SetActive(false);
    engine.scenes().ActiveScene()->FindByPath("/StormLight")->SetActive(true);
    EXPECT_EQ(Light::Sun()->gameObject().name(), "StormLight");

    auto sky = RenderSettings::Skybox();
    ASSERT_TRUE(sky);
    EXPECT_FLOAT_EQ(sky->GetFloat(Material::kExposure), 1);
    RenderSettings::SetSkybox(nullptr);
    EXPECT_FALSE(RenderSettings::Skybox());
}

}  // namespace
}  // namespace engine::rendertest
