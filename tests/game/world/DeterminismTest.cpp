// A headless run is a function of its inputs: the same level, seed and frame time give the
// same end state (the whole --dump) and the same log, run after run.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "support/GameProcess.h"
#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

// FNV-1a, 64 bits: a short name for a whole dump in a failure message.
std::uint64_t Fingerprint(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The first line where two texts differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return "none";
        if (l != r || moreLeft != moreRight) return "line " + std::to_string(line) + ": " + l + " | " + r;
    }
}

struct Played {
    WorldRun run;
    std::string dump;
};

class DeterminismTest : public WorldHarnessTest, public ::testing::WithParamInterface<int> {
protected:
    // Starts the level's autoplay on a store and data folder named after `tag`, so that two
    // runs go side by side without meeting.
    StartedRun StartAutoplay(const std::string& tag) const {
        return Start({"--seconds", "1200", "--autoplay", std::to_string(GetParam()), "--dump", DumpPath(tag)}, tag, true,
                     "data-" + tag);
    }
    Played Finished(const StartedRun& started, const std::string& tag) const {
        Played played{Finish(started), ""};
        played.dump = testsupport::ReadAll(DumpPath(tag));
        return played;
    }
    std::string DumpPath(const std::string& tag) const { return Path(tag + ".json").string(); }
};

TEST_P(DeterminismTest, AnAutoplayedLevelEndsInTheSameStateAndLogTwice) {
    const StartedRun startedFirst = StartAutoplay("first");
    const StartedRun startedSecond = StartAutoplay("second");
    const Played first = Finished(startedFirst, "first");
    const Played second = Finished(startedSecond, "second");
    ASSERT_EQ(first.run.exitCode, 0) << first.run.err;
    ASSERT_FALSE(first.dump.empty());
    EXPECT_EQ(Fingerprint(second.dump), Fingerprint(first.dump)) << FirstDifference(first.dump, second.dump);
    EXPECT_EQ(Fingerprint(second.run.log), Fingerprint(first.run.log)) << FirstDifference(first.run.log, second.run.log);
}

// The lifter, and a drive that begins by backing off a truck through the traffic (the whole
// ten-level run is compared by the autoplay test; under the sanitizers every level costs).
INSTANTIATE_TEST_SUITE_P(Levels, DeterminismTest, ::testing::Values(2, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace game::world_tests
