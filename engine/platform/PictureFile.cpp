#include "engine/platform/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(Bytes bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
           std::uint32_t{bytes[at + 3]};
}

bool IsPng(Bytes bytes) {
    return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool IsJpeg(Bytes bytes) { return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff; }

// Walks the chunks: each is a length, a type, the data and a check value.
std::string PngStructureProblem(Bytes bytes) {
    std::size_t at = kPngSignature.size();
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) return "the PNG ends inside a chunk";
        const bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        at += 12 + std::size_t{length};
        if (end) return "";
    }
    return "the PNG ends before its IEND chunk";
}

// Markers that stand alone, without a length: the restart markers and TEM.
bool IsStandaloneMarker(std::uint8_t marker) { return (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01; }

// Returns the position of the marker that ends the entropy-coded data starting at `at`, or
// the size when the data runs to the end of the file.
std::size_t EndOfScan(Bytes bytes, std::size_t at) {
    for (; at + 1 < bytes.size(); ++at) {
        if (bytes[at] != 0xff) continue;
        const std::uint8_t next = bytes[at + 1];
        // 0xff 0x00 is a stuffed data byte, a restart marker belongs to the scan, and 0xff
        // runs are fill before a marker.
        if (next == 0x00 || IsStandaloneMarker(next) || next == 0xff) continue;
        return at;
    }
    return bytes.size();
}

// Walks the segments from the start marker to the end marker.
std::string JpegStructureProblem(Bytes bytes) {
    std::size_t at = 2;
    bool scanned = false;
    while (at < bytes.size()) {
        if (bytes[at] != 0xff) return "the JPEG has data where a marker belongs";
        while (at < bytes.size() && bytes[at] == 0xff) ++at;  // fill bytes
        if (at >= bytes.size()) break;
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xd9) return scanned ? "" : "the JPEG ends before any picture data";
        if (marker == 0x00 || marker == 0xd8) return "the JPEG has a broken marker";
        if (IsStandaloneMarker(marker)) continue;
        if (bytes.size() - at < 2) break;
        const std::size_t length = (std::size_t{bytes[at]} << 8) | bytes[at + 1];
        if (length < 2) return "the JPEG has a broken segment";
        if (length > bytes.size() - at) break;
        at += length;
        if (marker == 0xda) {  // start of scan: the picture data follows the header
            scanned = true;
            at = EndOfScan(bytes, at);
        }
    }
    return "the JPEG ends before its end marker";
}

std::string DecodeProblem(Bytes bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return std::string("cannot read the picture: ") + SDL_GetError();
    SDL_Surface* pixels = IMG_Load_RW(source, 1);
    if (!pixels) return std::string("the picture does not decode: ") + IMG_GetError();
    const bool empty = pixels->w <= 0 || pixels->h <= 0;
    SDL_FreeSurface(pixels);
    return empty ? "the picture has no pixels" : "";
}

}  // namespace

std::string PictureFile::Problem(std::span<const std::uint8_t> bytes) {
    // SDL reads memory through an int size.
    if (bytes.size() > static_cast<std::size_t>(SDL_MAX_SINT32)) return "the picture is too large";
    std::string problem;
    if (IsPng(bytes)) {
        problem = PngStructureProblem(bytes);
    } else if (IsJpeg(bytes)) {
        problem = JpegStructureProblem(bytes);
    } else {
        return "not a PNG or JPEG picture";
    }
    return problem.empty() ? DecodeProblem(bytes) : problem;
}

}  // namespace engine
