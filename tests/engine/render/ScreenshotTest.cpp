#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <ostream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
    // The view's own: the shadow map draws the static casters only when it redraws its cache.
    auto viewTriangles = [render] { return render->lastFrame().triangles - render->lastFrame().shadowTriangles; };
    const long long batchedTriangles = viewTriangles();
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
    EXPECT_GE(batchedTriangles, viewTriangles());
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

// What a frame needs decides which build of the lit and sky shaders draws it: a light that
// reaches into the view, a look with a picture and a sky with a panorama must each show, in low
// quality and in the shadowed builds of high.
struct BuildCase {
    const char* name;
    std::function<void()> change;
    int x0, y0, x1, y1;  // where it shows in the 320x180 picture
    bool turnsRed;       // else: that part gets brighter
    RenderQuality::Level quality = RenderQuality::Level::Low;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class LitBuildTest : public ScreenshotTest, public ::testing::WithParamInterface<BuildCase> {};

std::shared_ptr<Texture> RedPicture() { return Texture::LoadAsset(Fixture("red.png")); }

// Switches on a root object that the scene starts with switched off (Find sees only active ones).
void SwitchOn(const char* name) {
    for (auto& root : Engine::Get().scenes().ActiveScene()->roots()) {
        if (root->name() == name) root->SetActive(true);
    }
}

TEST_P(LitBuildTest, WhatTheFrameNeedsShows) {
    const BuildCase& c = GetParam();
    struct Restore {
        ~Restore() { RenderQuality::Set(RenderQuality::Level::High, RenderQuality::kMaxScale); }
    } restore;
    RenderQuality::Set(c.quality, RenderQuality::kMaxScale);
    const Picture before = Shoot("lit_builds.json", nullptr);
    ASSERT_EQ(before.rgba.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    c.change();
    engine.Frame(1.0 / 60);
    int w = 0, h = 0;
    const Picture after{kWidth, kHeight, engine.GetSystem<RenderSystem>()->Pixels(w, h)};
    auto channel = [&](const Picture& p, int k) {
        double sum = 0;
        for (int y = c.y0; y < c.y1; ++y) {
            for (int x = c.x0; x < c.x1; ++x) sum += p.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4 + k];
        }
        return sum / ((c.x1 - c.x0) * (c.y1 - c.y0));
    };
    if (c.turnsRed) {
        EXPECT_GT(channel(after, 0), channel(after, 1) * 2)
            << "red where it was " << channel(before, 0) << ", " << channel(before, 1) << ", " << channel(before, 2);
    } else {
        EXPECT_GT(Brightness(after, c.x0, c.y0, c.x1, c.y1), Brightness(before, c.x0, c.y0, c.x1, c.y1) * 1.25)
            << Brightness(before, c.x0, c.y0, c.x1, c.y1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LitBuildTest,
    ::testing::Values(
        BuildCase{"SpotLightInView", [] { SwitchOn("SpotAbove"); }, 140, 80, 180, 100, false},
        // Behind the camera, its cone reaching the ground in view.
        BuildCase{"SpotLightBehindTheCamera", [] { SwitchOn("SpotBehind"); }, 130, 140, 190, 165, false},
        BuildCase{
            "LookWithAPicture",
            [] { GameObject::Find("Poster")->GetComponent<MeshRenderer>()->material()->SetMainTexture(RedPicture()); },
            106, 60, 120, 72, true},
        BuildCase{"SkyWithAPanorama", [] { RenderSettings::Skybox()->SetMainTexture(RedPicture()); }, 0, 2, kWidth, 20,
                  true},
        BuildCase{"SpotLightInViewWithShadows", [] { SwitchOn("SpotAbove"); }, 140, 80, 180, 100, false,
                  RenderQuality::Level::High},
        BuildCase{
            "LookWithAPictureWithShadows",
            [] { GameObject::Find("Poster")->GetComponent<MeshRenderer>()->material()->SetMainTexture(RedPicture()); },
            106, 60, 120, 72, true, RenderQuality::Level::High}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// The shadow map keeps the static casters' shadows between frames and redraws only the moving
// ones: after each change the frame must be the one a new renderer draws with the change made
// before its first frame, and the change must show.
struct ShadowChange {
    const char* name;
    std::function<void()> change;
    friend void PrintTo(const ShadowChange& c, std::ostream* os) { *os << c.name; }
};

class ShadowMapTest : public ::testing::TestWithParam<ShadowChange> {
public:
    ShadowMapTest() { Log::SetStderr(false); }
    ~ShadowMapTest() override {
        engine_.reset();
        Log::SetStderr(true);
    }

    // Starts a new engine and renderer on the shadow fixture, runs `setup`, draws two frames.
    Picture Start(const std::function<void()>& setup) {
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        StartRenderEngine(*engine_);
        EXPECT_TRUE(engine_->scenes().LoadFileNow(Fixture("shadows.json")));
        engine_->AddSystem(RenderSystem::CreateOffscreen(kWidth, kHeight));
        if (setup) setup();
        return Frames(2);
    }
    Picture Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(1.0 / 60);
        int w = 0, h = 0;
        return {kWidth, kHeight, engine_->GetSystem<RenderSystem>()->Pixels(w, h)};
    }

private:
    std::unique_ptr<Engine> engine_;
};

// The scene's top object of that name, active or not.
GameObject& Root(const char* name) {
    for (auto& root : Engine::Get().scenes().ActiveScene()->roots()) {
        if (root->name() == name) return *root;
    }
    throw std::runtime_error(std::string("no object ") + name);
}

Vec3 PositionOf(const char* name) { return Root(name).transform().position(); }

const ShadowChange kShadowChanges[] = {
    {"StaticCasterMoves",
     [] {
         Root("Post").SetActive(false);
         Root("PostMoved").SetActive(true);
     }},
    {"SunTurns", [] { Root("Sun").transform().SetEulerAngles({55, -40, 0}); }},
    {"CarDrives", [] { Root("Car").transform().SetPosition(PositionOf("Car") + Vec3{-7, 0, -3}); }},
    {"CameraPansAFewMetres",
     [] { Root("Main Camera").transform().SetPosition(PositionOf("Main Camera") + Vec3{3.3f, 0, 1.7f}); }},
    {"CameraTravelsFar",
     [] {
         Root("Main Camera").transform().SetPosition(PositionOf("Main Camera") + Vec3{40, 0, 30});
         Root("Car").transform().SetPosition(PositionOf("Car") + Vec3{40, 0, 30});
     }},
};

TEST_P(ShadowMapTest, ChangedShadowsMatchAMapDrawnAfresh) {
    const Picture afresh = Start(GetParam().change);
    const Picture before = Start(nullptr);
    GetParam().change();
    // The change is seen over several frames, the moving casters redrawn over each other.
    const Picture after = Frames(3);
    EXPECT_FALSE(after.rgba == before.rgba) << "the change shows";
    double mean = 0, bad = 0;
    Compare(afresh, after, mean, bad);
    EXPECT_LT(mean, 0.02);
    EXPECT_EQ(bad, 0.0);

    Root("Sun").GetComponent<Light>()->shadows = false;
    EXPECT_FALSE(Frames(1).rgba == after.rgba) << "the frame has shadows";
}

INSTANTIATE_TEST_SUITE_P(Changes, ShadowMapTest, ::testing::ValuesIn(kShadowChanges),
                         [](const ::testing::TestParamInfo<ShadowChange>& info) { return std::string(info.param.name); });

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
