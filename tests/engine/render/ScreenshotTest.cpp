#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/RenderTestSupport.h"

// Mesa's drivers keep a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:<unknown module>\n";
}

namespace engine::rendertest {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Picture Load(const std::string& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    p.width = rgba->w;
    p.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        p.rgba.insert(p.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

// Mean difference per channel, and the share of pixels where some channel differs by more
// than 48 (a moved edge, a missing object).
void Compare(const Picture& a, const Picture& b, double& mean, double& badShare) {
    double sum = 0;
    long bad = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            sum += d;
            worst = std::max(worst, d);
        }
        if (worst > 48) ++bad;
    }
    double pixels = static_cast<double>(a.rgba.size() / 4);
    mean = sum / (pixels * 3);
    badShare = static_cast<double>(bad) / pixels;
}

double Brightness(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            sum += px[0] + px[1] + px[2];
            ++n;
        }
    }
    return n ? sum / n : 0;
}

class ScreenshotTest : public RenderTest {
public:
    // Loads a fixture, runs `setup`, draws two frames offscreen and returns the picture.
    Picture Shoot(const std::string& scene, const std::function<void()>& setup) {
        EXPECT_TRUE(engine.scenes().LoadFileNow(Fixture(scene)));
        RenderSystem* render = nullptr;
        try {
            render = &engine.AddSystem(RenderSystem::CreateOffscreen(kWidth, kHeight));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no offscreen rendering: " << e.what();
            return {};
        }
        if (setup) setup();
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
        Picture p;
        p.width = kWidth;
        p.height = kHeight;
        int w = 0, h = 0;
        p.rgba = render->Pixels(w, h);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return p;
    }

    // Compares with the stored reference; ZELVORA_UPDATE_REFERENCES=1 stores the picture instead.
    void MatchesReference(const Picture& shot, const std::string& reference) {
        const std::string path = Fixture(reference);
        if (const char* update = std::getenv("ZELVORA_UPDATE_REFERENCES"); update && *update == '1') {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(shot.rgba.data()), shot.width,
                                                                shot.height, 32, shot.width * 4, SDL_PIXELFORMAT_ABGR8888);
            IMG_SavePNG(s, path.c_str());
            SDL_FreeSurface(s);
            return;
        }
        Picture stored = Load(path);
        ASSERT_EQ(stored.width, shot.width) << "no reference picture " << path;
        ASSERT_EQ(stored.height, shot.height);
        double mean = 0, bad = 0;
        Compare(stored, shot, mean, bad);
        EXPECT_LT(mean, 3.0) << reference;
        EXPECT_LT(bad, 0.01) << reference;
    }
};

struct ShotCase {
    const char* name;
    const char* scene;
    std::function<void()> setup;
    const char* reference;
};

class ShotTest : public ScreenshotTest, public ::testing::WithParamInterface<int> {};

const ShotCase& CaseAt(int i) {
    static const ShotCase cases[] = {
        {"lit boxes", "world.json", nullptr, "world.png"},
        {"flash sky", "world.json", [] { RenderSettings::Skybox()->SetFloat(Material::kExposure, 1.4f); }, "world_flash.png"},
        {"storm light", "world.json",
         [] {
             GameObject::Find("Sun")->SetActive(false);
             GameObject* storm = nullptr;
             for (auto& root : Engine::Get().scenes().ActiveScene()->roots()) {
                 if (root->name() == "StormLight") storm = root.get();
             }
             storm->SetActive(true);
         },
         "world_storm.png"},
        {"ui", "ui.json", nullptr, "ui.png"},
        {"ui full bar", "ui.json", [] { GameObject::Find("Bar")->GetComponent<Image>()->SetFillAmount(1.0f); }, "ui_full_bar.png"},
    };
    return cases[i];
}

TEST_P(ShotTest, MatchesStoredPicture) {
    const ShotCase& c = CaseAt(GetParam());
    SCOPED_TRACE(c.name);
    MatchesReference(Shoot(c.scene, c.setup), c.reference);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ShotTest, ::testing::Range(0, 5), [](const ::testing::TestParamInfo<int>& info) {
    std::string name;
    for (const char* c = CaseAt(info.param).name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
});

TEST_F(ScreenshotTest, SkyExposureBrightensTheSky) {
    Picture normal = Shoot("world.json", nullptr);
    RenderSettings::Skybox()->SetFloat(Material::kExposure, 1.4f);
    engine.Frame(1.0 / 60);
    int w = 0, h = 0;
    Picture flash{kWidth, kHeight, engine.GetSystem<RenderSystem>()->Pixels(w, h)};
    EXPECT_GT(Brightness(flash, 0, 0, kWidth, 30), Brightness(normal, 0, 0, kWidth, 30) * 1.2);
}

// A see-through pane in front of the sky tints it: the sky is under what is see-through, never
// over it (the pane writes no depth, so a sky drawn after it would hide it).
TEST_F(ScreenshotTest, SeeThroughPaneBlendsOverTheSky) {
    Picture p = Shoot("sky_glass.json", nullptr);
    ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    auto at = [&](int x, int y) { return &p.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4]; };
    const std::uint8_t* sky = at(kWidth * 7 / 8, kHeight / 8);
    const std::uint8_t* pane = at(kWidth / 4, kHeight / 8);
    EXPECT_GT(sky[2], sky[0]) << "the sky is blue";
    EXPECT_GT(pane[0], pane[2]) << "the pane's red is over the sky";
    EXPECT_GT(pane[2], 40) << "and the sky shows through it";
}

TEST_F(ScreenshotTest, HalfFilledBarCoversHalfItsRect) {
    Picture p = Shoot("ui.json", nullptr);
    // The bar spans canvas x 340..940 at y 500..540: 85..235 by 45..55 in the 320x180 picture.
    auto green = [&](int x, int y) {
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return px[1] > 180 && px[0] < 100;
    };
    EXPECT_TRUE(green(100, 65));
    EXPECT_TRUE(green(155, 65));
    EXPECT_FALSE(green(165, 65));
    EXPECT_FALSE(green(220, 65));
}

// Merging static geometry and instancing moving meshes must not change the picture, only the
// number of draws it takes.
TEST_F(ScreenshotTest, BatchedFrameMatchesOneDrawPerRenderer) {
    Picture batched = Shoot("statics.json", nullptr);
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
    const int batchedDraws = render->lastFrame().drawCalls;
    const long long batchedTriangles = render->lastFrame().triangles;
    render->SetBatching(false);
    engine.Frame(1.0 / 60);
    int w = 0, h = 0;
    Picture single{kWidth, kHeight, render->Pixels(w, h)};
    double mean = 0, bad = 0;
    Compare(batched, single, mean, bad);
    EXPECT_LT(mean, 0.5);
    EXPECT_LT(bad, 0.002);
    EXPECT_LE(batchedDraws * 2, render->lastFrame().drawCalls);
    // Merged cells may draw a few triangles the camera does not see, never fewer than it does.
    EXPECT_GE(batchedTriangles, render->lastFrame().triangles);
}

// The merged shadow casters (their corners welded by position) cast the shadows each caster
// casts on its own.
TEST_F(ScreenshotTest, MergedCastersCastTheShadowsOfEachCaster) {
    const Picture merged =
        Shoot("statics.json", [] { GameObject::Find("Sun")->GetComponent<Light>()->shadows = true; });
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
    render->SetBatching(false);
    engine.Frame(1.0 / 60);
    int w = 0, h = 0;
    const Picture single{kWidth, kHeight, render->Pixels(w, h)};
    double mean = 0, bad = 0;
    Compare(merged, single, mean, bad);
    EXPECT_LT(mean, 0.5);
    EXPECT_LT(bad, 0.002);
}

// Low quality keeps no shadow casters on the GPU; choosing high later must bring them back.
TEST_F(ScreenshotTest, ShadowsTurnedOnLaterAreTheShadowsOfTheFirstFrame) {
    struct Restore {
        ~Restore() { RenderQuality::Set(RenderQuality::Level::High, RenderQuality::kMaxScale); }
    } restore;
    const Picture shadowed = Shoot("statics.json", [] { GameObject::Find("Sun")->GetComponent<Light>()->shadows = true; });
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
    RenderQuality::Set(RenderQuality::Level::Low, RenderQuality::kMaxScale);
    engine.Frame(1.0 / 60);
    RenderQuality::Set(RenderQuality::Level::High, RenderQuality::kMaxScale);
    engine.Frame(1.0 / 60);
    int w = 0, h = 0;
    const Picture again{kWidth, kHeight, render->Pixels(w, h)};
    // The same frame drawn again: the very same pixels (the shadows here are a few of them).
    EXPECT_TRUE(shadowed.rgba == again.rgba);
}

// Vertex colours go to the GPU in bytes when they fit; brighter ones than white must still
// draw brighter, in merged static geometry and in a moving mesh alike.
class VertexColourShotTest : public ScreenshotTest, public ::testing::WithParamInterface<const char*> {
public:
    // Gives the object a copy of its mesh with every vertex colour `value` (alpha 1).
    static void Paint(const char* object, float value) {
        auto* filter = GameObject::Find(object)->GetComponent<MeshFilter>();
        auto painted = std::make_shared<Mesh>(*filter->mesh);
        painted->colors.assign(painted->positions.size(), Vec4{value, value, value, 1});
        filter->mesh = painted;
    }
    double BrightnessPainted(const char* object, float value) {
        Paint(object, value);
        engine.Frame(1.0 / 60);
        int w = 0, h = 0;
        const Picture p{kWidth, kHeight, engine.GetSystem<RenderSystem>()->Pixels(w, h)};
        return Brightness(p, 0, 0, kWidth, kHeight);
    }
};

TEST_P(VertexColourShotTest, ColoursAboveOneStayBrighterThanWhite) {
    const char* object = GetParam();
    ASSERT_FALSE(Shoot("statics.json", [&] { Paint(object, 1); }).rgba.empty());
    // Everything else draws the same from frame to frame, so the sums differ by the object's
    // pixels alone (a few dozen of them, each by tens of levels).
    const double pixels = kWidth * kHeight;
    const double white = BrightnessPainted(object, 1) * pixels;
    EXPECT_GT(BrightnessPainted(object, 1.6f) * pixels, white + 300);
    EXPECT_LT(BrightnessPainted(object, 0.5f) * pixels, white - 300);
    EXPECT_NEAR(BrightnessPainted(object, 1) * pixels, white, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Meshes, VertexColourShotTest, ::testing::Values("Blue", "CarA"));

}  // namespace
}  // namespace engine::rendertest
