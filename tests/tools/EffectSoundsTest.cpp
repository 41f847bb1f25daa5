// The shared sound effects: that the committed WAVs are exactly what
// tools/make_effect_sounds.sh writes, that its --check notices a stale or missing file, and that
// each clip is a mono 16-bit PCM WAV of a sensible length and level that loops or ends cleanly.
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

// kScript and kSounds are built from this string during static initialization, so it must stay
// above them.
const std::string kRoot = std::string(ZELVORA_TEST_FIXTURES) + "/../..";
const std::string kScript = kRoot + "/tools/make_effect_sounds.sh";
const std::string kSounds = kRoot + "/assets/sounds/effects";

using testsupport::CommandResult;
using testsupport::ReadBytes;
using testsupport::ReadWav;
using testsupport::RunCommand;
using testsupport::Wav;

// What one clip must satisfy: both length bounds are inclusive, and loops chooses between the seam
// check and the fade-out check.
struct ClipCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a parameter
// instead of the struct's raw bytes.
void PrintTo(const ClipCase& clip, std::ostream* out) { *out << clip.file; }

// The stale-file test copies exactly these clips too, so the list decides what its folder holds.
const ClipCase kClips[] = {
    {"EngineIdle.wav", 0.5, 2.0, true},   {"Click.wav", 0.01, 0.06, false}, {"Win.wav", 0.5, 1.5, false},
    {"Lose.wav", 0.6, 1.6, false},        {"Impact.wav", 0.2, 0.6, false},  {"Splash.wav", 2.0, 3.2, false},
    {"SensorBeep.wav", 0.04, 0.15, false}, {"SensorTone.wav", 0.2, 1.0, true},
    {"Crash.wav", 0.6, 1.2, false},       {"Tick.wav", 0.01, 0.04, false},  {"Coin.wav", 0.2, 0.5, false},
    {"Squeal.wav", 0.3, 1.0, true},       {"Rumble.wav", 0.3, 1.0, true},
};

class EffectSoundsClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(EffectSoundsClipTest, IsAMonoPcmClipAtASensibleLevel) {
    const ClipCase& clip = GetParam();
    const Wav wav = ReadWav(kSounds + "/" + clip.file);
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.channels, 1);
    // Must stop the test here: ReadWav leaves samples empty for any other size, and the checks
    // below need at least two samples.
    ASSERT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 22050);
    ASSERT_GT(wav.samples.size(), 1u);
    // At 22050 Hz, a clip of 11025 samples lasts 0.5 seconds.
    const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
    EXPECT_GE(seconds, clip.minSeconds);
    EXPECT_LE(seconds, clip.maxSeconds);
    int peak = 0;
    int largestStep = 0;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        // Widening to int gives even -32768 a valid magnitude.
        peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
        if (i > 0) largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    // Level relative to full scale: the limits of -12 and -1 dB are peaks of about 8231 and 29205.
    // Raising a peak of 0 to 1 avoids the logarithm of zero, so a silent clip gives about -90 dB
    // and fails as too quiet.
    const double peakDb = 20.0 * std::log10(std::max(peak, 1) / 32768.0);
    EXPECT_GT(peakDb, -12.0) << "too quiet";
    EXPECT_LT(peakDb, -1.0) << "too close to clipping";
    // The allowed seam comes from the clip itself, so a noisy loop may jump further than a smooth
    // one. A one-shot is measured against its own peak: with a peak of 16000, the last sample must
    // stay below 800.
    if (clip.loops) {
        // A seam bigger than any step inside the clip would click on every repeat.
        const int seam = std::abs(wav.samples.front() - wav.samples.back());
        EXPECT_LE(seam, largestStep) << "the loop seam jumps by " << seam;
    } else {
        // A one-shot that stops mid-wave ends in a click.
        EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), peak / 20) << "does not fade out";
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectSoundsClipTest, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             // Test names may not contain a dot, so EngineIdle.wav becomes
                             // EngineIdle.
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

TEST(EffectSoundsTest, TheCommittedClipsAreWhatTheScriptWrites) {
    const CommandResult result = RunCommand("'" + kScript + "' --check");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Works on a copy with one clip altered and one removed, so the committed files stay untouched
// while the script has both kinds of difference to report.
TEST(EffectSoundsTest, CheckNamesAClipThatDiffersAndLeavesItAlone) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs apart, and clearing the folder first drops what an
    // aborted run with the same id left behind.
    const fs::path folder = fs::path(::testing::TempDir()) / ("effect-sounds-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const ClipCase& clip : kClips) fs::copy_file(fs::path(kSounds) / clip.file, folder / clip.file);
    {
        // Opening for both reading and writing keeps the content, where writing alone would
        // truncate it. The enclosing block closes the stream, so the changed byte is on disk
        // before the file is read again.
        std::fstream idle(folder / "EngineIdle.wav", std::ios::in | std::ios::out | std::ios::binary);
        idle.seekg(1000);
        const int byte = idle.get();
        // Reading moved the position to 1001, so it must go back to overwrite the same byte.
        // Flipping all eight bits guarantees a different value: 0x12 becomes 0xed.
        idle.seekp(1000);
        idle.put(static_cast<char>(byte ^ 0xff));
    }
    std::filesystem::remove(folder / "Click.wav");  // a missing clip is reported too
    // Taken after the change, so the later comparison shows whether the script restored the
    // altered clip.
    const std::string before = ReadBytes(folder / "EngineIdle.wav");
    const CommandResult result = RunCommand("'" + kScript + "' --check '" + folder.string() + "'");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("EngineIdle.wav"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Click.wav"), std::string::npos) << result.output;
    // Matches the name only at the end of a line.
    EXPECT_EQ(result.output.find("Win.wav\n"), std::string::npos) << "an unchanged clip was reported:\n" << result.output;
    EXPECT_EQ(ReadBytes(folder / "EngineIdle.wav"), before) << "--check must not rewrite the clips";
    fs::remove_all(folder);
}

TEST(EffectSoundsTest, BadArgumentsExitWithTwo) {
    // The arguments are not quoted, so the shell splits the second case into two separate paths.
    for (const char* arguments : {"--loud", "/tmp/a /tmp/b"}) {
        SCOPED_TRACE(arguments);
        const CommandResult result = RunCommand("'" + kScript + "' " + arguments);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find("usage:"), std::string::npos) << result.output;
    }
}

}  // namespace
