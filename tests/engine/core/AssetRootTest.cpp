/*
 * Tests how the asset folder is located, first for an installed layout and then for the running
 * test binary. The first test builds a miniature install tree in a test folder and asks
 * Assets::InstalledRoot to resolve relative paths from the binary's place in it. The second reads
 * the process's real root, so it depends on the environment.
 */
#include "engine/core/Asset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetRootTest : public testsupport::TestFolderFixture {
protected:
    AssetRootTest() : TestFolderFixture("assetroot") {}
};

// An installed tree: <prefix>/games/zelvora beside <prefix>/share/games/zelvora.
TEST_F(AssetRootTest, TheInstalledDataFolderIsFoundFromTheBinaryOnlyWhenItHoldsScenes) {
    const fs::path prefix = Path("usr");
    fs::create_directories(prefix / "games");
    std::ofstream(prefix / "games" / "zelvora") << "binary";
    fs::create_directories(prefix / "share" / "games" / "zelvora" / "scenes");
    // A folder that exists but has no scenes inside must be refused.
    fs::create_directories(prefix / "share" / "games" / "empty");
    std::ofstream(prefix / "share" / "games" / "notafolder") << "x";
    fs::create_directories(prefix / "share" / "games" / "filescenes");
    // Here scenes exists but is a plain file, so a mere existence check would wrongly accept the
    // folder.
    std::ofstream(prefix / "share" / "games" / "filescenes" / "scenes") << "x";

    struct Case {
        const char* dataFromBinary;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"../share/games/zelvora", prefix / "share" / "games" / "zelvora"},
        {"../share/games/zelvora/", prefix / "share" / "games" / "zelvora"},
        {"../share/games/empty", std::nullopt},
        {"../share/games/missing", std::nullopt},
        {"../share/games/notafolder", std::nullopt},
        {"../share/games/filescenes", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataFromBinary);
        // The relative path starts from the binary's folder: usr/games plus ../share/games/zelvora
        // gives usr/share/games/zelvora.
        std::optional<std::string> found = Assets::InstalledRoot(prefix / "games" / "zelvora", c.dataFromBinary);
        // Must be an ASSERT, because the comparison below dereferences the expected path whenever
        // a result was found.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(*found, c.expected->lexically_normal().string());
        }
    }
    EXPECT_EQ(Assets::InstalledRoot("", "../share/games/zelvora"), std::nullopt);
}

// The test binary is not installed, so its assets are the source tree's and the shipped
// folder is the build tree's, as for every developer build.
TEST(AssetRootSourceTest, AnUninstalledBuildReadsTheSourceTree) {
    // An empty variable counts as unset, so the test still runs then.
    if (const char* moved = std::getenv("ZELVORA_ASSETS"); moved && *moved) {
        GTEST_SKIP() << "ZELVORA_ASSETS is set";
    }
    EXPECT_EQ(Assets::RootSource(), AssetRootSource::SourceTree);
    EXPECT_TRUE(fs::is_directory(fs::path(Assets::Root()) / "scenes"));
}

}  // namespace
}  // namespace engine
