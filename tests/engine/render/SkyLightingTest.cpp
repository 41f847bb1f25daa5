/*
 * Checks how authored sRGB colours, render settings and a skybox material become linear light for
 * fog and ambient. SrgbToLinear is tested alone, then serves as the yardstick for the fog colours
 * that SkyLighting::From returns. The scene tests change the fixture's settings or sky between
 * calls and compare the results they kept.
 */
#include "engine/render/SkyLighting.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

float Luma(Vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

TEST(SkyLightingTest, AuthoredColoursDecodeToLinearLightAsTheShaderDoes) {
    // The expected values are the square of the input clamped to 0..1: 0.8 gives 0.64, 1.5 gives 1
    // and -1 gives 0. The exact sRGB curve would give about 0.214 for 0.5 and fail here.
    struct Case {
        float srgb, linear;
    } const cases[] = {{0, 0}, {0.5f, 0.25f}, {0.8f, 0.64f}, {1, 1}, {1.5f, 1}, {-1, 0}};
    for (const Case& c : cases) EXPECT_NEAR(SrgbToLinear(Vec3{c.srgb}).x, c.linear, 1e-3f) << c.srgb;
}

class SkyLightingSceneTest : public ::testing::Test {
protected:
    SkyLightingSceneTest() : sky(ShaderKind::Skybox) {
        settings.fog = true;
        // The red fog is far from the bluish horizon, 0.81 against 0.13 in linear red, so a test
        // can tell which one was taken.
        settings.fogColor = {0.9f, 0.2f, 0.2f, 1};
        settings.fogStartDistance = 100;
        settings.fogEndDistance = 500;
        sky.SetColor("_HorizonColor", {0.36f, 0.38f, 0.44f, 1});
        sky.SetColor("_SkyTint", {0.2f, 0.22f, 0.28f, 1});
        sky.SetColor("_GroundColor", {0.16f, 0.16f, 0.18f, 1});
        sky.SetFloat(Material::kExposure, 1);
    }
    RenderSettings settings;
    Material sky;
};

TEST_F(SkyLightingSceneTest, FogTakesTheHorizonOnlyWhereTheSkyIsDrawn) {
    const SkyLighting drawn = SkyLighting::From(&settings, &sky, true);
    EXPECT_TRUE(drawn.fog);
    EXPECT_NEAR(drawn.fogLinear.x, SrgbToLinear(Vec3{0.36f}).x, 1e-4f);
    EXPECT_NEAR(drawn.fogLinear.z, SrgbToLinear(Vec3{0.44f}).x, 1e-4f);
    const SkyLighting solid = SkyLighting::From(&settings, &sky, false);
    EXPECT_NEAR(solid.fogLinear.x, SrgbToLinear(Vec3{0.9f}).x, 1e-4f);
    settings.fog = false;
    EXPECT_FALSE(SkyLighting::From(&settings, &sky, true).fog);
}

TEST_F(SkyLightingSceneTest, AmbientComesFromAboveMoreThanBelowAndAFlashLightsTheWorld) {
    const SkyLighting calm = SkyLighting::From(&settings, &sky, true);
    EXPECT_GT(Luma(calm.ambientLinear), Luma(calm.groundAmbientLinear));
    // Squaring this exposure would give only 1.96, so the factor of 2 below needs a steeper
    // response.
    sky.SetFloat(Material::kExposure, 1.4f);
    const SkyLighting flash = SkyLighting::From(&settings, &sky, true);
    // The world brightens more than the sky's own 1.4 during a flash.
    EXPECT_GT(Luma(flash.ambientLinear), Luma(calm.ambientLinear) * 2);
    EXPECT_GT(Luma(flash.groundAmbientLinear), Luma(calm.groundAmbientLinear) * 2);
    sky.SetFloat(Material::kExposure, 0.5f);
    EXPECT_LT(Luma(SkyLighting::From(&settings, &sky, true).ambientLinear), Luma(calm.ambientLinear));
}

TEST(SkyLightingTest, WithoutSettingsOrSkyTheDefaultsLightTheWorld) {
    const SkyLighting s = SkyLighting::From(nullptr, nullptr, false);
    EXPECT_FALSE(s.fog);
    EXPECT_FLOAT_EQ(s.exposure, 1);
    EXPECT_GT(Luma(s.ambientLinear), 0.05f);
}

}  // namespace
}  // namespace engine
