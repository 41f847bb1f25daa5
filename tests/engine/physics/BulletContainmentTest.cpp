// Bullet stays inside the physics sources: nothing else includes it, and the physics headers the
// rest of the code includes name none of its types. Bullet is used by engine/physics/*.cpp and by
// PhysicsInternal.h, which only those sources include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace engine::physicstest {
namespace {

namespace fs = std::filesystem;

// Goes up two levels from the fixtures folder: /src/tests/fixtures gives /src. The path must not
// end in a slash, because the first parent_path would then remove just the slash and the result
// would be /src/tests.
const fs::path kSourceRoot = fs::path(ZELVORA_TEST_FIXTURES).parent_path().parent_path();
// The folders of our own code, relative to the source root.
const char* const kCodeFolders[] = {"engine", "addons", "sdk", "game", "app", "bench", "tests", "tools"};

// The #include lines of a source that bring in Bullet, as "line N: text".
std::vector<std::string> BulletIncludes(const std::string& text) {
    // Only blanks may stand before the "#", so a line commented out with "//" does not match, and
    // neither do the quoted examples further down when this very file is scanned. Matching is
    // case-sensitive: "BulletDynamics/" counts and "bullet/" does not. The pattern is static
    // because it is costly to build and is used for many files.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]\s*(bt[A-Za-z0-9_]*\.h|Bullet[A-Za-z0-9_]*/|LinearMath/|btBulletDynamicsCommon\.h|btBulletCollisionCommon\.h))");
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (std::regex_search(line, include)) found.push_back("line " + std::to_string(number) + ": " + line);
    }
    return found;
}

// True when a source includes the physics sources' private header.
bool IncludesPhysicsInternals(const std::string& text) {
    // Searches the whole text at once, so a line start is either the start of the text or the
    // place after a line break.
    static const std::regex include(R"((^|\n)\s*#\s*include\s*"engine/physics/PhysicsInternal\.h")");
    return std::regex_search(text, include);
}

// The Bullet type names (btSomething) a header's code mentions, comments left out.
std::vector<std::string> BulletTypeNames(const std::string& text) {
    static const std::regex comment(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    // A name must start at a word boundary and have a capital after "bt". That leaves out
    // "debtor", where "bt" is inside the word, and "abt".
    static const std::regex name(R"(\bbt[A-Z][A-Za-z0-9_]*)");
    const std::string code = std::regex_replace(text, comment, "");
    std::vector<std::string> found;
    // The matches point into code, so it has to be a named string that lives through the loop.
    // Names come in the order they appear, and repeated ones are kept.
    for (auto it = std::sregex_iterator(code.begin(), code.end(), name); it != std::sregex_iterator(); ++it) found.push_back(it->str());
    return found;
}

std::string Read(const fs::path& path) {
    // Binary mode leaves line ends as they are. A carriage return does no harm, as none of the
    // patterns looks at the end of a line.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

struct Source {
    std::string path;  // relative to the source root, with forward slashes
    std::string text;
};

// Folders that do not exist are skipped without an error, so a wrong root gives an empty list
// rather than a failure. The order within a folder is whatever the file system gives.
std::vector<Source> CodeSources() {
    std::vector<Source> sources;
    for (const char* folder : kCodeFolders) {
        const fs::path root = kSourceRoot / folder;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            // generic_string gives forward slashes on every platform, which the path checks below
            // compare against.
            sources.push_back({fs::relative(entry.path(), kSourceRoot).generic_string(), Read(entry.path())});
        }
    }
    return sources;
}

// True for files directly in the folder. The prefix is 15 characters long, so a slash from
// position 15 on means a subfolder: engine/physics/PhysicsWorld.h passes and
// engine/physics/sub/A.h does not. The prefix has to be at the very start, so
// tests/engine/physics/ is outside.
bool InPhysics(const std::string& path) { return path.rfind("engine/physics/", 0) == 0 && path.find('/', 15) == std::string::npos; }
bool IsPhysicsInternalHeader(const std::string& path) { return path == "engine/physics/PhysicsInternal.h"; }

struct IncludeCase {
    const char* line;
    bool bullet;
};

class BulletIncludeLines : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(BulletIncludeLines, AreRecognised) {
    EXPECT_EQ(BulletIncludes(GetParam().line).size(), GetParam().bullet ? 1u : 0u) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, BulletIncludeLines,
                         ::testing::Values(IncludeCase{"#include <btBulletDynamicsCommon.h>", true},
                                           IncludeCase{"  #  include \"btBulletCollisionCommon.h\"", true},
                                           IncludeCase{"#include <BulletDynamics/Vehicle/btRaycastVehicle.h>", true},
                                           IncludeCase{"#include <BulletCollision/CollisionShapes/btBoxShape.h>", true},
                                           IncludeCase{"#include <LinearMath/btVector3.h>", true},
                                           IncludeCase{"#include <bullet/btBulletDynamicsCommon.h>", false},
                                           IncludeCase{"#include \"engine/physics/PhysicsWorld.h\"", false},
                                           IncludeCase{"#include <SDL2/SDL.h>", false},
                                           IncludeCase{"// #include <btBulletDynamicsCommon.h> is for the physics only", false}));

TEST(BulletTypeNames, AreFoundInCodeButNotInComments) {
    EXPECT_EQ(BulletTypeNames("class btRigidBody;\nint x; // btVector3 in a comment\n/* btTransform */ btScalar y;"),
              (std::vector<std::string>{"btRigidBody", "btScalar"}));
    EXPECT_TRUE(BulletTypeNames("bool debtor = true; int abt = 2;").empty());
}

TEST(BulletContainment, NoSourceOutsideThePhysicsFolderIncludesBullet) {
    const std::vector<Source> sources = CodeSources();
    // Without this, a wrong source root would leave the loop nothing to look at and the test would
    // pass.
    ASSERT_FALSE(sources.empty()) << kSourceRoot;
    for (const Source& source : sources) {
        if (InPhysics(source.path)) continue;
        // Adds a failure for each line and goes on, so one run lists every place to change.
        for (const std::string& line : BulletIncludes(source.text)) ADD_FAILURE() << source.path << " " << line;
    }
}

TEST(BulletContainment, OnlyThePhysicsSourcesIncludeItsPrivateHeader) {
    for (const Source& source : CodeSources()) {
        // Headers in the physics folder are refused too: one that included the private header
        // would pass Bullet on to whoever includes it.
        const bool allowed = InPhysics(source.path) && source.path.ends_with(".cpp");
        if (allowed) continue;
        EXPECT_FALSE(IncludesPhysicsInternals(source.text)) << source.path;
    }
}

TEST(BulletContainment, ThePhysicsHeadersNameNoBulletType) {
    for (const Source& source : CodeSources()) {
        if (!InPhysics(source.path) || IsPhysicsInternalHeader(source.path) || !source.path.ends_with(".h")) continue;
        for (const std::string& name : BulletTypeNames(source.text)) ADD_FAILURE() << source.path << " names " << name;
        // Needed besides the name check, since a header can include Bullet without naming a type,
        // and the first containment test skips this folder.
        EXPECT_TRUE(BulletIncludes(source.text).empty()) << source.path;
    }
}

}  // namespace
}  // namespace engine::physicstest
