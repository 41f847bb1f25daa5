/*
 * Checks how controller mapping files are found and loaded into SDL, using a pad that SDL has no
 * mapping for. The tests write small mapping files into a test folder, load them in a given order
 * and ask SDL which mapping it then holds for that pad. SDL's mappings and the environment
 * variable belong to the whole process, so the tests restart controller support between cases and
 * put the variable back afterwards.
 */
#include "engine/input/ControllerMappings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Asset.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

// A pad SDL does not know, under a made-up GUID.
constexpr const char* kGuid = "03000000feca0000adde000001000000";

// The name and the "a" button are what differ between two lines for the same pad. SDL's own file
// reader skips lines meant for another platform, so "platform:Linux" ties these tests to Linux.
std::string MappingLine(const std::string& name, const std::string& a) {
    return std::string(kGuid) + "," + name + ",a:" + a + ",b:b1,platform:Linux,\n";
}

class ControllerMappingsTest : public testsupport::TestFolderFixture {
protected:
    ControllerMappingsTest() : TestFolderFixture("mappings") {}
    void SetUp() override {
        TestFolderFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        TestFolderFixture::TearDown();
    }

    // The mapping SDL holds for the made-up pad ("" when none).
    static std::string Held() {
        // SDL returns null for an unknown pad, and a std::string must not be built from null.
        // Otherwise the text belongs to the caller and has to go back through SDL_free.
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
        std::string text = mapping ? mapping : "";
        SDL_free(mapping);
        return text;
    }
};

TEST_F(ControllerMappingsTest, TheShippedFileComesFirstAndThePlayersFileWins) {
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete on disk before Load reads them.
    std::ofstream(Path("shipped.txt")) << "# shipped\n" << MappingLine("Shipped Pad", "b0");
    std::ofstream(Path("own.txt")) << MappingLine("Own Pad", "b2");
    struct Case {
        std::vector<std::string> files;
        int added;
        const char* heldName;  // "" when the pad stays unknown
    };
    // The count is of pads newly added: with both files the second line replaces the first, so it
    // stays 1 while the name changes. A missing file adds nothing and does not stop the others.
    const Case cases[] = {
        {{Path("missing.txt").string()}, 0, ""},
        {{Path("shipped.txt").string()}, 1, "Shipped Pad"},
        {{Path("shipped.txt").string(), Path("own.txt").string()}, 1, "Own Pad"},
        {{Path("shipped.txt").string(), Path("missing.txt").string()}, 1, "Shipped Pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldName);
        // A fresh start of controller support forgets the mappings added before.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        // SDL counts these calls, so the quit shuts the subsystem down only while quits and starts
        // stay paired.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        EXPECT_EQ(ControllerMappings::Load(c.files), c.added);
        const std::string held = Held();
        if (*c.heldName == 0) {
            EXPECT_EQ(held, "");
        } else {
            EXPECT_NE(held.find(c.heldName), std::string::npos) << held;
        }
    }
}

TEST_F(ControllerMappingsTest, FilesAreTheShippedOneThenThePlayersOwn) {
    const char* old = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    // Copied because the pointer from getenv may no longer be valid once the variable changes.
    // Later, old is only tested for null, which also restores a variable that was set but empty.
    const std::string saved = old ? old : "";
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    EXPECT_EQ(ControllerMappings::Files(), std::vector<std::string>{Assets::Resolve("gamecontrollerdb.txt")});
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", "/home/p/pads.txt", 1);
    // Expectations that let the test go on are used here, so the variable is restored even after a
    // failure.
    EXPECT_EQ(ControllerMappings::Files(),
              (std::vector<std::string>{Assets::Resolve("gamecontrollerdb.txt"), "/home/p/pads.txt"}));
    if (old) setenv("SDL_GAMECONTROLLERCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
}

}  // namespace
}  // namespace engine
