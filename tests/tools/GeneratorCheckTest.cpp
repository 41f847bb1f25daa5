// The generators' --check: run on a copy of the tree in which one generated file was changed
// or removed, it fails, names that file and no other, and writes nothing. (That the committed
// files pass the check is ctest's GeneratorCheck.* tests.)
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(ZELVORA_TEST_FIXTURES) / "../..";
// What a generator exits with when a program or module it needs is not installed.
constexpr int kToolMissing = 77;

using testsupport::CommandResult;
using testsupport::ReadBytes;
using testsupport::RunCommand;

enum class Spoil { FlipByte, Remove };

struct GeneratorCase {
    const char* title;
    const char* tool;       // relative to the tree's root
    const char* spoiled;    // a file the tool writes, changed in the copy
    Spoil how;
    const char* untouched;  // another file it writes, left alone: must not be reported (none: nullptr)
    const char* only = "";  // what the tool is told to check besides --check (a tool that can check a part)
};

void PrintTo(const GeneratorCase& c, std::ostream* out) { *out << c.title; }

const GeneratorCase kCases[] = {
    {"GarageTexture", "tools/gen_garage_assets.py", "assets/textures/garage/Tyre1.png", Spoil::FlipByte,
     "assets/scenes/CarSelection.json"},
    {"GarageManifest", "tools/gen_garage_assets.py", "assets/sounds/garage/GENERATED.md", Spoil::Remove,
     "assets/textures/garage/GENERATED.md"},
    {"MenuScene", "tools/gen_menu_scenes.py", "assets/scenes/MainMenuoz.json", Spoil::FlipByte,
     "assets/scenes/LevelSelectionoz.json"},
    {"RewardFixture", "tools/gen_reward_fixtures.py", "tests/fixtures/rewards/rewards.json", Spoil::FlipByte,
     "tests/fixtures/rewards/minigames.json"},
    {"RewardScene", "tools/gen_reward_scene.py", "assets/scenes/RewardWheel.json", Spoil::Remove, nullptr},
    {"SettingsPanel", "tools/gen_settings_panel.py", "assets/prefabs/ui/Settings.json", Spoil::FlipByte, nullptr},
    {"MenuMusic", "tools/make_menu_music.py", "assets/sounds/menu/MenuMusic.wav", Spoil::FlipByte,
     "assets/sounds/menu/GENERATED.md"},
    {"ConsentPicture", "tools/make_consent_pictures.py", "assets/streaming/ZelvoraConsentS2.jpg", Spoil::FlipByte,
     "assets/streaming/ZelvoraConsentS1.jpg"},
    // Two of the small models, not all of them: the whole set is the GeneratorCheck.make_models test.
    {"Model", "tools/models/make_models.py", "assets/models/world/TrafficCone.glb", Spoil::FlipByte,
     "assets/models/world/Crate.glb", "world/traffic_cone world/crate"},
    {"UiSprite", "tools/ui/make_ui_art.py", "assets/ui/icons/Pause.png", Spoil::FlipByte, "assets/ui/Panel.png"},
    {"MenuCar", "tools/ui/render_menu_car.py", "assets/ui/menu/MenuCar.png", Spoil::FlipByte,
     "assets/ui/menu/GENERATED.md"},
    {"WorldMesh", "tools/worldgen/worldgen.py", "assets/prefabs/world/meshes/Terrain.json", Spoil::FlipByte,
     "assets/scenes/GamePlay.json"},
    {"WorldLook", "tools/worldgen/worldgen.py", "assets/prefabs/world/meshes/TerrainLook.glb", Spoil::FlipByte,
     "assets/prefabs/world/meshes/Terrain.json"},
};

// A copy of the tree's tools and what they write, in which a test may spoil anything.
class CopiedTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_ = fs::path(::testing::TempDir()) / ("generator-check-" + std::to_string(::getpid()));
        fs::remove_all(tree_);
        // The tools find their outputs beside themselves, so a copy of these folders is a tree of its own.
        for (const char* folder : {"tools", "assets", "tests/fixtures/rewards"}) {
            fs::create_directories(tree_ / folder);
            fs::copy(kRoot / folder, tree_ / folder, fs::copy_options::recursive);
        }
    }
    void TearDown() override { fs::remove_all(tree_); }

    fs::path tree_;
};

class GeneratorCheckTest : public CopiedTreeTest, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(GeneratorCheckTest, NamesTheChangedFileAndWritesNothing) {
    const GeneratorCase& c = GetParam();
    const fs::path spoiled = tree_ / c.spoiled;
    ASSERT_TRUE(fs::is_regular_file(spoiled)) << spoiled;
    if (c.how == Spoil::Remove) {
        fs::remove(spoiled);
    } else {
        std::fstream file(spoiled, std::ios::in | std::ios::out | std::ios::binary);
        const auto middle = static_cast<std::streamoff>(fs::file_size(spoiled) / 2);
        file.seekg(middle);
        const int byte = file.get();
        file.seekp(middle);
        file.put(static_cast<char>(byte ^ 0x5a));
    }
    const std::string before = c.how == Spoil::Remove ? "" : ReadBytes(spoiled);

    const CommandResult result = RunCommand("'" + (tree_ / c.tool).string() + "' --check " + c.only);
    if (result.exitCode == kToolMissing) GTEST_SKIP() << result.output;

    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(c.spoiled), std::string::npos) << result.output;
    if (c.untouched) {
        EXPECT_EQ(result.output.find(c.untouched), std::string::npos) << "an unchanged file was reported:\n"
                                                                       << result.output;
    }
    if (c.how == Spoil::Remove) {
        EXPECT_FALSE(fs::exists(spoiled)) << "--check must not write the missing file";
    } else {
        EXPECT_EQ(ReadBytes(spoiled), before) << "--check must not rewrite the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, GeneratorCheckTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GeneratorCase>& info) { return std::string(info.param.title); });

// The model scripts run side by side: one that breaks fails the check with its name, while the
// one beside it still builds and is not reported, and nothing is written.
TEST_F(CopiedTreeTest, AModelScriptThatFailsFailsTheCheckWithItsName) {
    const fs::path script = tree_ / "tools/models/world/crate.py";
    const fs::path model = tree_ / "assets/models/world/Crate.glb";
    const std::string committed = ReadBytes(model);
    std::ofstream(script, std::ios::trunc) << "raise RuntimeError('this script breaks')\n";

    const CommandResult result =
        RunCommand("'" + (tree_ / "tools/models/make_models.py").string() + "' --check world/traffic_cone world/crate");
    if (result.exitCode == kToolMissing) GTEST_SKIP() << result.output;

    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("world/crate failed"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("this script breaks"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("traffic_cone"), std::string::npos) << result.output;
    EXPECT_EQ(ReadBytes(model), committed);
}

}  // namespace
