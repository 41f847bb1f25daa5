// The gameplay scene's sound effects: that the committed WAVs are exactly what
// tools/make_world_sounds.sh writes, that its --check notices a stale file, and that each
// clip is a mono 16-bit PCM WAV of the right length, at a sensible level, whose loop seam
// does not click.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/ToolRun.h"
#include "support/WavFile.h"

namespace {

const std::string kRoot = std::string(ZELVORA_TEST_FIXTURES) + "/../..";
const std::string kScript = kRoot + "/tools/make_world_sounds.sh";
const std::string kSounds = kRoot + "/assets/prefabs/world/sounds";

using testsupport::CommandResult;
using testsupport::ReadBytes;
using testsupport::ReadWav;
using testsupport::RunCommand;
using testsupport::Wav;

struct ClipCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const ClipCase& clip, std::ostream* out) { *out << clip.file; }

// A Typing loop is a few key strokes, TimeAlert one beep and its pause, Lifter a stretch of hum,
// Rain and Wind seconds of weather; Thunder plays once, from silence back to silence.
const ClipCase kClips[] = {
    {"Typing.wav", 0.12, 1.0}, {"TimeAlert.wav", 0.4, 0.6}, {"Lifter.wav", 1.0, 2.0},
    {"Rain.wav", 2.0, 4.0},    {"Wind.wav", 3.0, 5.0},      {"Thunder.wav", 3.0, 4.0},
};

class WorldSoundsClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(WorldSoundsClipTest, IsAMonoPcmLoopAtASensibleLevel) {
    const ClipCase& clip = GetParam();
    const Wav wav = ReadWav(kSounds + "/" + clip.file);
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.bitsPerSample, 16);
    ASSERT_TRUE(wav.sampleRate == 22050 || wav.sampleRate == 44100) << wav.sampleRate << " Hz";
    ASSERT_GT(wav.samples.size(), 1u);

    const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
    EXPECT_GE(seconds, clip.minSeconds);
    EXPECT_LE(seconds, clip.maxSeconds);

    int peak = 0;
    int largestStep = 0;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
        if (i > 0) largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    const double peakDb = 20.0 * std::log10(std::max(peak, 1) / 32768.0);
    EXPECT_GT(peakDb, -12.0) << "too quiet";
    EXPECT_LT(peakDb, -1.0) << "too close to clipping";

    // Looping jumps from the last sample back to the first; a jump bigger than any step
    // inside the clip would be heard as a click on every repeat.
    const int seam = std::abs(wav.samples.front() - wav.samples.back());
    EXPECT_LE(seam, largestStep) << "the loop seam jumps by " << seam;
}

INSTANTIATE_TEST_SUITE_P(GamePlay, WorldSoundsClipTest, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

// The script exits with this when sox is not installed.
constexpr int kToolMissing = 77;

TEST(WorldSoundsTest, TheCommittedClipsAreWhatTheScriptWrites) {
    const CommandResult result = RunCommand("'" + kScript + "' --check");
    if (result.exitCode == kToolMissing) GTEST_SKIP() << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// A check that always passed would let a hand-edited or stale clip through.
TEST(WorldSoundsTest, CheckNamesAClipThatDiffersAndLeavesItAlone) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("world-sounds-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const ClipCase& clip : kClips) fs::copy_file(fs::path(kSounds) / clip.file, folder / clip.file);
    fs::copy_file(fs::path(kSounds) / "GENERATED.md", folder / "GENERATED.md");
    {
        // Flip one sample byte of the lifter hum.
        std::fstream lifter(folder / "Lifter.wav", std::ios::in | std::ios::out | std::ios::binary);
        lifter.seekg(1000);
        const int byte = lifter.get();
        lifter.seekp(1000);
        lifter.put(static_cast<char>(byte ^ 0xff));
    }
    const std::string before = ReadBytes(folder / "Lifter.wav");

    const CommandResult result = RunCommand("'" + kScript + "' --check '" + folder.string() + "'");
    if (result.exitCode == kToolMissing) {
        fs::remove_all(folder);
        GTEST_SKIP() << result.output;
    }

    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Lifter.wav"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("run tools/make_world_sounds.sh"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Typing.wav\n"), std::string::npos) << "an unchanged clip was reported:\n" << result.output;
    EXPECT_EQ(ReadBytes(folder / "Lifter.wav"), before) << "--check must not rewrite the clips";
    fs::remove_all(folder);
}

}  // namespace
