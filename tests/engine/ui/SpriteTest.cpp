/*
 * Writes small image headers to a temporary file and loads them as sprites, checking the size read
 * or the exception thrown. The files hold no pixel data, so a load must succeed from the header
 * alone.
 */
#include "engine/ui/Sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

// The start of a PNG file: signature and IHDR chunk of a 300x2 picture.
const Bytes kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                    0, 0, 0x01, 0x2c, 0, 0, 0, 2, 8, 6, 0, 0, 0};
// The start of a JPEG file: an APP0 segment, then a baseline frame of 640x480.
const Bytes kJpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 6, 'J', 'F', 'I', 'F', 0xff, 0xc0, 0, 11, 8, 0x01, 0xe0, 0x02, 0x80, 3};

class SpriteTest : public ::testing::Test {
protected:
    ~SpriteTest() override {
        std::error_code ignored;
        // The error code overload keeps the destructor from throwing, also when a test wrote no
        // file.
        std::filesystem::remove(path_, ignored);
    }
    // Each call replaces the content of the same file, and the stream is closed on return, so a
    // caller can load the path at once.
    const std::string& Write(const Bytes& bytes) {
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path_;
    }

private:
    std::string path_ =
        (std::filesystem::temp_directory_path() / ("zelvora_sprite_test_" + std::to_string(getpid()))).string();
};

TEST_F(SpriteTest, LoadsThePictureSizeFromThePngOrJpegHeader) {
    const struct {
        const char* name;
        Bytes bytes;
        int width, height;
    } cases[] = {{"png", kPng, 300, 2}, {"jpeg", kJpeg, 640, 480}};
    // The PNG stores width first: 0x012c is 300. The JPEG frame stores height first: 0x01e0 is
    // 480, then 0x0280 is 640. Swapped fields would therefore show up here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& path = Write(c.bytes);
        auto sprite = Sprite::LoadAsset(path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->path(), path);
        EXPECT_EQ(sprite->width(), c.width);
        EXPECT_EQ(sprite->height(), c.height);
    }
}

TEST_F(SpriteTest, RefusesMissingFilesAndOtherFormatsNamingThePath) {
    const std::string missing = "/nonexistent/zelvora/ui/button.png";
    // Twelve bytes end just after the 0xff 0xc0 frame marker, before the frame's length and size.
    Bytes truncatedJpeg(kJpeg.begin(), kJpeg.begin() + 12);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", missing},
        {"text file", Write({'h', 'e', 'l', 'l', 'o'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Sprite::LoadAsset(c.path);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.path));
        }
    }
    // Written after the loop because it overwrites the text file that the loop loads from the same
    // path.
    EXPECT_THROW(Sprite::LoadAsset(Write(truncatedJpeg)), std::runtime_error);
}

}  // namespace
}  // namespace engine
