/*
 * Drives ClipResampler::Render with small generated stereo clips and checks both the samples it
 * writes and the cursor it returns. Sine clips let the tests measure pitch by counting zero
 * crossings, while constant clips make the end of the sound easy to spot. Output buffers that
 * should end in silence are prefilled with 7, so a sample left unwritten cannot pass for a zero.
 */
#include "engine/audio/ClipResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// A stereo sine of `periods` whole periods over `frames` frames, same on both channels.
std::vector<std::int16_t> StereoSine(int frames, int periods) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * periods * i / frames;
        const auto value = static_cast<std::int16_t>(std::lround(12000 * std::sin(phase)));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

// Counts rising zero crossings of the left channel.
int RisingCrossings(const std::vector<std::int16_t>& stereo) {
    int count = 0;
    // Starts at the second frame because a crossing needs a predecessor; the clip's opening zero
    // is therefore not counted, and 20 periods give 19 crossings.
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        if (stereo[i - 2] < 0 && stereo[i] >= 0) ++count;
    }
    return count;
}

TEST(ClipResamplerTest, RateScalesTheHeardFrequency) {
    const std::vector<std::int16_t> clip = StereoSine(4410, 10);  // loops seamlessly
    struct Case {
        double rate;
        int crossings;  // over 8820 output frames (two passes of the clip at rate 1)
    };
    for (const Case c : {Case{1.0, 20}, Case{2.0, 40}, Case{0.5, 10}, Case{1.5, 30}}) {
        SCOPED_TRACE(c.rate);
        std::vector<std::int16_t> out(8820 * 2);
        const double cursor = ClipResampler::Render(clip, 2, 0, c.rate, true, out);
        EXPECT_NEAR(RisingCrossings(out), c.crossings, 1);
        // Both sides are reduced modulo the clip length, so a cursor of 0 or of 4410 would pass
        // alike; at rate 1.5, 13230 frames are three whole passes.
        EXPECT_NEAR(std::fmod(cursor, 4410.0), std::fmod(8820 * c.rate, 4410.0), 1e-6);
    }
}

TEST(ClipResamplerTest, RateOneCopiesTheClipAndLoopingWrapsToItsStart) {
    const std::vector<std::int16_t> clip = StereoSine(100, 1);
    std::vector<std::int16_t> out(250 * 2);
    const double cursor = ClipResampler::Render(clip, 2, 0, 1.0, true, out);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], clip[i % clip.size()]) << i;
    // 250 frames are two passes of 100 plus 50.
    EXPECT_DOUBLE_EQ(cursor, 50);  // wrapped into the clip
}

TEST(ClipResamplerTest, ClipThatDoesNotLoopFallsSilentAtItsEnd) {
    const std::vector<std::int16_t> clip(100 * 2, 1000);
    std::vector<std::int16_t> out(80 * 2, 7);
    ClipResampler::Render(clip, 2, 0, 2.0, false, out);
    for (std::size_t frame = 0; frame < 80; ++frame) {
        // Output frame 49 reads source frame 98; frame 50 would need frame 100, one past the end.
        const int expected = frame < 50 ? 1000 : 0;  // 100 frames read two at a time
        ASSERT_EQ(out[frame * 2], expected) << frame;
    }
}

TEST(ClipResamplerTest, BadInputWritesSilenceAndKeepsTheCursor) {
    const std::vector<std::int16_t> clip(100 * 2, 1000);
    struct Case {
        const char* what;
        std::vector<std::int16_t> source;
        int channels;
        double rate;
    };
    const Case cases[] = {
        {"empty clip", {}, 2, 1.0},
        {"no channels", clip, 0, 1.0},
        {"zero rate", clip, 2, 0.0},
        {"negative rate", clip, 2, -1.0},
        {"rate not a number", clip, 2, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int16_t> out(16, 7);
        // The start cursor is 3 rather than 0, so a cursor reset to the beginning would be
        // noticed.
        EXPECT_EQ(ClipResampler::Render(c.source, c.channels, 3, c.rate, true, out), 3);
        for (std::int16_t sample : out) ASSERT_EQ(sample, 0);
    }
}

}  // namespace
}  // namespace engine
