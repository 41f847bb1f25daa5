/*
 * Finds a picture's pixel size from its header bytes and builds a Sprite with it. LoadAsset tries
 * the PNG reader and then the JPEG reader on the same stream, so the content decides the format,
 * not the file extension. The readers return nullopt for data they do not accept, and LoadAsset
 * turns that into an exception naming the path.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Both formats store the high byte first: 0x02 0x80 gives 2 * 256 + 128 = 640. Four bytes are the
// most the result can hold.
std::uint32_t BigEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Reads the size from a PNG's IHDR chunk, which always follows the signature.
std::optional<PictureSize> ReadPngSize(std::istream& in) {
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> head{};
    in.seekg(0);
    // The 24 bytes hold the signature, the chunk length at 8, its name at 12, the width at 16 and
    // the height at 20.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    return PictureSize{static_cast<int>(BigEndian(&head[16], 4)), static_cast<int>(BigEndian(&head[20], 4))};
}

// True for the JPEG start-of-frame markers, which carry the picture size.
bool IsStartOfFrame(unsigned char marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks a JPEG's segments up to the first start-of-frame.
std::optional<PictureSize> ReadJpegSize(std::istream& in) {
    std::array<unsigned char, 2> start{};
    // The PNG attempt may have run into the end of a short file, and reads would keep failing
    // until that state is cleared.
    in.clear();
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(start.data()), 2) || start[0] != 0xff || start[1] != 0xd8) return std::nullopt;
    while (in) {
        std::array<unsigned char, 4> segment{};
        if (!in.read(reinterpret_cast<char*>(segment.data()), 4) || segment[0] != 0xff) return std::nullopt;
        std::uint32_t length = BigEndian(&segment[2], 2);
        // The length includes its own two bytes, so a smaller one is malformed and would move the
        // stream backwards.
        if (length < 2) return std::nullopt;
        if (IsStartOfFrame(segment[1])) {
            std::array<unsigned char, 5> frame{};
            if (!in.read(reinterpret_cast<char*>(frame.data()), 5)) return std::nullopt;
            // Byte 0 is the sample precision, and the height comes before the width.
            return PictureSize{static_cast<int>(BigEndian(&frame[3], 2)), static_cast<int>(BigEndian(&frame[1], 2))};
        }
        // Two of the counted bytes are already read: a length of 16 skips 14.
        in.seekg(static_cast<std::streamoff>(length) - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

Sprite::Sprite(std::string path, int width, int height) : path_(std::move(path)), width_(width), height_(height) {}

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& absolutePath) {
    // With an error code a failed lookup returns false instead of throwing, so it ends in the
    // message below.
    std::error_code error;
    if (!std::filesystem::is_regular_file(absolutePath, error)) {
        throw std::runtime_error("sprite file not found: " + absolutePath);
    }
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) throw std::runtime_error("sprite file cannot be read: " + absolutePath);
    std::optional<PictureSize> size = ReadPngSize(in);
    if (!size) size = ReadJpegSize(in);
    if (!size) throw std::runtime_error("sprite file is not a PNG or JPEG picture: " + absolutePath);
    return std::make_shared<Sprite>(absolutePath, size->width, size->height);
}

}  // namespace engine
