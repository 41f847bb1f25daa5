#pragma once

#include <cstdint>
#include <span>

namespace engine {

// Plays a clip's interleaved 16-bit frames at another rate (pitch), reading between frames by
// linear interpolation. Pure arithmetic on buffers: the mixer's pitch effect calls it from the
// audio thread, and tests call it directly.
class ClipResampler {
public:
    // Fills `out` (interleaved, `channels` per frame) from `source` starting at frame `cursor`
    // and stepping `rate` source frames per output frame. A looping clip wraps to its start; a
    // clip that does not loop writes silence past its end. Returns the cursor after `out`.
    static double Render(std::span<const std::int16_t> source, int channels, double cursor, double rate, bool loops,
                         std::span<std::int16_t> out);
};

}  // namespace engine
