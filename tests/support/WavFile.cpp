/*
 * Loads the whole file into memory, checks the RIFF header and walks the chunks from offset 12,
 * each an 8-byte header and a body. The fmt chunk must precede data, because the sample size
 * decides whether the data is decoded. The walk ends at the first data chunk, and a failure
 * returns a fresh Wav with just the error set.
 */
#include "support/WavFile.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <utility>

namespace testsupport {
namespace {

// Builds the number from the highest byte down: 0x22 0x56 gives 0x56 << 8 | 0x22 = 22050. The
// caller must ensure that the bytes exist.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

Wav Failed(std::string why) {
    Wav wav;
    wav.error = std::move(why);
    return wav;
}

}  // namespace

Wav ReadWav(const std::string& path) {
    Wav wav;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed("cannot open " + path);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return Failed(path + " is not a RIFF/WAVE file");
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // body + size could where size_t is narrow.
        if (size > bytes.size() - body) return Failed(path + ": chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return Failed(path + ": the fmt chunk is too short");
            if (Little(bytes, body, 2) != 1) return Failed(path + " is not PCM (format tag " + std::to_string(Little(bytes, body, 2)) + ")");
            wav.channels = static_cast<int>(Little(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(Little(bytes, body + 4, 4));
            wav.bitsPerSample = static_cast<int>(Little(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return Failed(path + ": data comes before the fmt chunk");
            if (wav.bitsPerSample != 16) return wav;  // the caller reports the sample size
            // Stops before an odd last byte. The cast restores the sign: 0xFFFF becomes -1.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Little(bytes, body + i, 2)));
            }
            return wav;
        }
        // A 5-byte body moves the walk on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return Failed(path + " has no " + std::string(haveFormat ? "data" : "fmt ") + " chunk");
}

}  // namespace testsupport
