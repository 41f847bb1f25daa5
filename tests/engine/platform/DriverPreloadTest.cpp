/*
 * Checks which driver file DriverPreload::DriverFile picks for a given drivers path and library
 * folder. The test lays out three folders, puts an empty driver file into two of them, and runs
 * every case of a table against that one layout.
 */
#include "engine/platform/DriverPreload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TestFolder.h"

namespace engine {
namespace {

class DriverPreloadTest : public testsupport::TestFolderFixture {
protected:
    DriverPreloadTest() : TestFolderFixture("driver") {}
};

// The driver file is looked for where Mesa's loader looks: only in the folders of
// LIBGL_DRIVERS_PATH when that is set, else in the "dri" folder beside the system libraries.
TEST_F(DriverPreloadTest, FindsTheDriverWhereMesaLooksForIt) {
    // "first" stays without a driver, so it serves both as a drivers folder to be passed over and
    // as a library folder with nothing in it.
    for (const char* folder : {"lib/dri", "first", "second/dri"}) std::filesystem::create_directories(Path(folder));
    for (const char* file : {"lib/dri/swrast_dri.so", "second/dri/swrast_dri.so"}) std::ofstream(Path(file)) << "";
    const std::string lib = Path("lib").string();
    struct Case {
        const char* what;
        std::optional<std::string> driversPath;
        std::string libraryFolder;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"beside the libraries", std::nullopt, lib, Path("lib/dri/swrast_dri.so").string()},
        {"an empty drivers path counts as unset", "", lib, Path("lib/dri/swrast_dri.so").string()},
        {"the first drivers folder that holds it",
         Path("missing").string() + ":" + Path("first").string() + ":" + Path("second/dri").string(), lib,
         Path("second/dri/swrast_dri.so").string()},
        {"a drivers path without it is not left for the libraries", Path("first").string(), lib, std::nullopt},
        {"no driver beside the libraries", std::nullopt, Path("first").string(), std::nullopt},
        {"no library folder known", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An unset path goes in as a null pointer and an empty one as a pointer to "", so both
        // ways of having no drivers path are tried.
        EXPECT_EQ(DriverPreload::DriverFile(c.driversPath ? c.driversPath->c_str() : nullptr, c.libraryFolder), c.found);
    }
}

}  // namespace
}  // namespace engine
