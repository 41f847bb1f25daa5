// The world generator's own checks (road graph reachability, terrain under the roads, refusal
// of broken briefs) and that the scene and meshes in assets/ are what the brief generates.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(WorldGeneratorTest, TheBriefPassesItsChecksAndTheAssetsAreUpToDate) {
    const std::string command = "python3 " + std::string(ZELVORA_TEST_FIXTURES) + "/../../tools/worldgen/test_worldgen.py 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) output += chunk.data();
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << output;
}

}  // namespace
