/*
 * Builds a small tree of dummy font files and checks which path FontFiles::Find returns for a
 * family name and an ordered list of folders. The paths returned when the files are made serve as
 * the expected results, and an empty string means nothing was found.
 */
#include "engine/render/FontFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestFolder.h"

namespace engine {
namespace {

class FontFilesTest : public testsupport::TestFolderFixture {
protected:
    FontFilesTest() : TestFolderFixture("fonts") {}
    // The parent folders are made first because an ofstream does not create them.
    std::string Put(const std::string& relative) {
        auto path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "font";
        return path.string();
    }
};

TEST_F(FontFilesTest, FindsAFamilyAsThePackagesLayItOutAndNothingElse) {
    const std::string first = Put("system/truetype/lato/Lato-Bold.ttf");
    Put("system/truetype/zz/Lato-Bold.ttf");
    const std::string otf = Put("system/opentype/comfortaa/Comfortaa-Bold.otf");
    const std::string own = Put("user/Comfortaa-Bold.ttf");
    // Joined to the user folder, the name "../system/secret" would lead to this file, so that case
    // must come back empty.
    Put("system/secret.ttf");
    const std::vector<std::string> folders = {Path("user").string(), Path("system").string()};

    struct Case {
        const char* family;
        std::string expected;
    };
    const Case cases[] = {
        {"Lato-Bold", first},                                                   // subfolders in name order
        {"Comfortaa-Bold", own},                                                // an earlier folder wins
        {"Missing", ""},          {"", ""},   {"truetype/lato/Lato-Bold", ""},  // a path is never followed
        {"../system/secret", ""}, {"..", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FontFiles::Find(c.family, folders), c.expected) << c.family;
    // With the user folder left out, the same family resolves to the .otf file.
    EXPECT_EQ(FontFiles::Find("Comfortaa-Bold", {Path("system").string()}), otf);
    EXPECT_EQ(FontFiles::Find("Lato-Bold", {Path("nowhere").string()}), "");
}

}  // namespace
}  // namespace engine
