#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Tells whether the bytes of a picture file decode whole, before anything shows it. A PNG
// must run chunk by chunk to its IEND chunk and a JPEG segment by segment, scans included,
// to its end marker; then the decoder must turn the whole file into pixels. A file cut short
// or with a broken structure is unreadable, even where a tolerant decoder would fill in
// the missing part.
class PictureFile {
public:
    // Returns why the bytes are not a whole PNG or JPEG picture, or "" when they are one.
    static std::string Problem(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
