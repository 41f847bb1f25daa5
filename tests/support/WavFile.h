#pragma once
// Reading the PCM clips the sound generators write, to check their format and content.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// What a clip holds, or why it could not be read (error is empty on success).
struct Wav {
    std::string error;
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a RIFF/WAVE file: walks its chunks for "fmt " and "data" (skipping any others),
// and accepts only uncompressed PCM.
Wav ReadWav(const std::string& path);

}  // namespace testsupport
