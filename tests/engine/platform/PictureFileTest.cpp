/*
 * Feeds PictureFile::Problem whole, cut and damaged pictures made from two asset files, and checks
 * that the returned message is empty just for the readable ones.
 */
#include "engine/platform/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

// A file that cannot be opened gives an empty vector and no error; the size checks at the start of
// the test catch that.
std::vector<std::uint8_t> Asset(const std::string& name) {
    std::ifstream in(std::string(ZELVORA_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The count is capped at the size, so asking for too much returns all the bytes instead of running
// past the end.
std::vector<std::uint8_t> First(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size()))};
}

TEST(PictureFileTest, OnlyPicturesThatDecodeWholeAreReadable) {
    const std::vector<std::uint8_t> jpeg = Asset("streaming/ZelvoraConsentS1.jpg");
    const std::vector<std::uint8_t> png = Asset("textures/garage/Sticker3.png");
    // The minimum sizes also keep the subtractions below from wrapping: png.size() - 12 on a
    // shorter vector would be huge, and First would return the whole input.
    ASSERT_GT(jpeg.size(), 1000u);
    ASSERT_GT(png.size(), 100u);
    std::vector<std::uint8_t> jpegWithTrailingBytes = jpeg;
    jpegWithTrailingBytes.insert(jpegWithTrailingBytes.end(), {0x00, 0x01});
    std::vector<std::uint8_t> jpegBrokenInTheMiddle = jpeg;
    // Two bytes are overwritten and the length stays the same, so this case is damage and not a
    // cut.
    jpegBrokenInTheMiddle[jpeg.size() / 2] = 0xff;
    jpegBrokenInTheMiddle[jpeg.size() / 2 + 1] = 0xd8;  // a start marker inside the picture data
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool readable;
    };
    const Case cases[] = {
        {"whole JPEG", jpeg, true},
        {"whole PNG", png, true},
        {"JPEG with bytes after its end", jpegWithTrailingBytes, true},
        {"JPEG header only", First(jpeg, 177), false},
        {"JPEG cut in its picture data", First(jpeg, jpeg.size() / 2), false},
        {"JPEG without its end marker", First(jpeg, jpeg.size() - 2), false},
        {"JPEG with a broken marker", jpegBrokenInTheMiddle, false},
        {"PNG without its last chunk", First(png, png.size() - 12), false},
        {"PNG cut inside a chunk", First(png, png.size() / 2), false},
        {"PNG signature only", First(png, 8), false},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a'}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = PictureFile::Problem(c.bytes);
        EXPECT_EQ(problem.empty(), c.readable) << problem;
    }
}

}  // namespace
}  // namespace engine
