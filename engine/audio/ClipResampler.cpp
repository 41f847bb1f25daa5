/*
 * Stretches or squeezes interleaved 16-bit audio by walking a fractional frame position through
 * the source and blending the two frames around it. No state is kept between calls: the returned
 * cursor is what a caller passes in again to carry on where the last buffer stopped.
 */
#include "engine/audio/ClipResampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

double ClipResampler::Render(std::span<const std::int16_t> source, int channels, double cursor, double rate, bool loops,
                             std::span<std::int16_t> out) {
    // Clearing first means each early return below leaves silence, including when a clip ends
    // partway through the buffer.
    std::fill(out.begin(), out.end(), std::int16_t{0});
    if (channels <= 0) return cursor;
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = source.size() / width;
    const std::size_t outFrames = out.size() / width;
    if (frames == 0 || !std::isfinite(cursor) || !std::isfinite(rate) || rate <= 0) return cursor;
    const auto length = static_cast<double>(frames);
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        if (cursor >= length) {
            if (!loops) return cursor;
            // Keeps the overshoot so the loop stays in time: with 4 frames, cursor 5.5 becomes
            // 1.5, not 0.
            cursor = std::fmod(cursor, length);
        }
        const auto first = static_cast<std::size_t>(cursor);
        const double share = cursor - static_cast<double>(first);
        // The frame after the last is the first again when looping, silence otherwise.
        const std::size_t next = first + 1 < frames ? first + 1 : (loops ? 0 : frames);
        for (std::size_t c = 0; c < width; ++c) {
            const double a = source[first * width + c];
            const double b = next < frames ? source[next * width + c] : 0.0;
            // Cursor 2.25 gives share 0.25, so samples 100 and 200 blend to 125.
            const double value = std::round(a + (b - a) * share);
            out[frame * width + c] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
        }
        cursor += rate;
    }
    return cursor;
}

}  // namespace engine
